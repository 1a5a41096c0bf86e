// The page's half of the web host: canvas, listeners, pointer image, bell and the waits that hand
// the browser its turn. Linked into slide.js; web/page.h declares what the host calls here.

mergeInto(LibraryManager.library, {
  $SlidePage: {
    area: null,       // the element that covers the page and takes its input
    canvas: null,     // the page's device pixels one for one, or the screen itself, enlarged
    context: null,
    enlarged: false,  // the page's canvas is the screen, and the browser enlarges it
    screen: null,     // the machine's screen at its own size, as the host draws it
    screenContext: null,
    scaled: null,     // a fitted picture's first step: the screen at a whole scale, unsmoothed
    scaledContext: null,
    frame: null,      // ImageData over the host's frame in the wasm memory
    blank: true,      // the page's canvas is all black: as made, as sized anew, before any show
    width: 0,         // the page's size in device pixels, as last reported
    height: 0,
    place: null,      // where the screen lies on the page, in its device pixels
    ratio: 0,         // the density the page's canvas was placed at
    box: null,        // the page's device pixels as the browser last counted them
    view: 2,          // as slide_web_resized takes it: 0 the whole screen, 1 the board, 2 either
    fit: 0,           // 0 fills the page, 1 keeps whole scales
    asked: null,      // the layout last asked of the host
    held: null,       // a finger's press, held back until it is clear that no second one follows
    fingers: 0,       // the touch points on the page
    ignoring: false,  // a gesture of two fingers or more goes on: the page is the browser's
    wake: null,       // ends the wait under way
    turn: null,       // ends the turn the program has given the browser
    channel: null,    // the message channel that ends it
    replay: null,     // while the offer to play again shows: what a click, a tap or Enter does
    touched: false,   // the last press was a finger's
    pointerImage: '', // the arrow as a PNG, drawn for one device pixel a pixel of it
    pointerShown: false,
    painted: false,   // the first frame has reached the screen
    painting: false,  // the first frame has been drawn, and is on its way there
    afterPaint: [],   // what waits for it
    glyphsAsked: false, // the double-byte glyphs the first frame did without have been asked for
    activated: false, // the user has clicked or typed on the page: it may sound from now on
    audio: null,
    audioFree: 0,     // when, on the audio clock, the last beep asked for has ended
    audioRest: 0,     // the timer that suspends the audio once the beeps have played

    // Every listener that may have given the program something to do ends the wait under way.
    wakeUp: function() {
      if (SlidePage.wake) {
        SlidePage.wake();
      }
    },

    // The device pixel under a position in CSS pixels. A browser counts a position in single
    // precision: at 110 %, device pixel 646 comes as 587.2727, which times 1.1 is 645.99998. The
    // error stays far below this slack for any page of up to 8192 device pixels, and a real
    // position so close to a pixel's edge is as good as on it.
    devicePixel: function(css, ratio) {
      return Math.floor(css * ratio + 1 / 64);
    },

    // The page's pointer in device pixels from its top left corner, as the host maps it.
    pointer: function(event, buttons) {
      var ratio = window.devicePixelRatio || 1;
      var x = SlidePage.devicePixel(event.clientX, ratio);
      var y = SlidePage.devicePixel(event.clientY, ratio);
      if (_slide_web_pointer(x, y, (buttons === undefined ? event.buttons : buttons) & 7)) {
        SlidePage.wakeUp();
      }
    },

    // The player's choice of view and fit, as the help's buttons keep it: the board view by
    // default where the main pointer is a finger and a tile of the whole screen would be narrower
    // than a fingertip.
    readChoice: function() {
      var view = null;
      var fit = null;
      try {
        view = localStorage.getItem('slide-view');
        fit = localStorage.getItem('slide-fit');
      } catch (e) {
        // Storage refused (a private window in some browsers): the defaults, every time.
      }
      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      SlidePage.view = view == 'board' ? 1 : view == 'screen' || !coarse ? 0 : 2;
      SlidePage.fit = fit == 'crisp' ? 1 : 0;
    },

    // Asks the host for the layout of the page's size now, unless it has it already.
    layOut: function(ratio) {
      // About 9 mm, the width of a fingertip.
      var finger = SlidePage.view == 2 ? Math.round(36 * ratio) : 0;
      var asked = [SlidePage.width, SlidePage.height, SlidePage.view, SlidePage.fit, finger].join();
      if (asked == SlidePage.asked) {
        return false;
      }
      SlidePage.asked = asked;
      _slide_web_resized(SlidePage.width, SlidePage.height, SlidePage.view, SlidePage.fit, finger);
      return true;
    },

    // The page's pointer events, a finger's press held back: a pinch's first finger would
    // otherwise press a tile, and start the clock, before its second one lands. A press reaches
    // the program once the finger has been down alone for the hold, or is lifted sooner; a second
    // finger within the hold makes the gesture the browser's, and none of it reaches the program.
    touchDown: function(event) {
      SlidePage.fingers += 1;
      if (SlidePage.fingers > 1 || SlidePage.ignoring) {
        if (SlidePage.held) {
          clearTimeout(SlidePage.held.timer);
          SlidePage.held = null;
        } else if (!SlidePage.ignoring && _slide_web_focus_lost()) {
          // The first finger's press came through before this one: it ends here.
          SlidePage.wakeUp();
        }
        SlidePage.ignoring = true;
        return;
      }
      var held = {event: event, moved: null};
      held.timer = setTimeout(function() {
        SlidePage.release();
      }, SlidePage.kHoldMs);
      SlidePage.held = held;
    },

    // Hands the held press on to the program, and the last move that came meanwhile.
    release: function() {
      var held = SlidePage.held;
      if (!held) {
        return;
      }
      clearTimeout(held.timer);
      SlidePage.held = null;
      SlidePage.pointer(held.event, 1);
      if (held.moved) {
        SlidePage.pointer(held.moved, 1);
      }
    },

    touchUp: function(event) {
      SlidePage.fingers = Math.max(0, SlidePage.fingers - 1);
      if (!SlidePage.ignoring) {
        SlidePage.release();
        SlidePage.pointer(event);
      }
      if (SlidePage.fingers == 0) {
        SlidePage.ignoring = false;
      }
    },

    // The longest a finger's press waits: two fingers of a pinch land within a few tens of
    // milliseconds of each other.
    kHoldMs: 60,

    // Browsers let a page sound only after the user has clicked or typed on it. The sound system
    // is opened at the first beep after that, which comes after the frame that goes with it.
    startAudio: function() {
      if (SlidePage.audio || !SlidePage.activated || typeof AudioContext == 'undefined') {
        return SlidePage.audio;
      }
      try {
        SlidePage.audio = new AudioContext();
      } catch (e) {
        // No sound device: the bell stays silent, as it is before the first click.
        SlidePage.activated = false;
      }
      return SlidePage.audio;
    },

    // The cursor over the page: the driver's arrow while it shows, none while it is hidden, and
    // the page's own while the offer to play again waits for a click.
    applyPointer: function() {
      var style = SlidePage.area.style;
      if (SlidePage.replay) {
        style.cursor = 'default';
      } else if (SlidePage.pointerShown && SlidePage.pointerImage) {
        // At the page's density now, so that one pixel of the arrow's image is one device pixel.
        style.cursor = 'image-set(url(' + SlidePage.pointerImage + ') ' +
                       (window.devicePixelRatio || 1) + 'x) 0 0, default';
      } else {
        style.cursor = 'none';
      }
    },

    // The page's size in device pixels, after any change of the window, of its zoom or of the
    // display it is on. The browser's own count is exact where it has one; a browser that only
    // pretends a density (an emulated device) counts the real display's pixels there, and is
    // taken at its word about the density instead.
    measure: function() {
      var ratio = window.devicePixelRatio || 1;
      var rect = SlidePage.area.getBoundingClientRect();
      var width = Math.round(rect.width * ratio);
      var height = Math.round(rect.height * ratio);
      var box = SlidePage.box;
      if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
        width = box.inlineSize;
        height = box.blockSize;
      }
      width = Math.max(1, width);
      height = Math.max(1, height);
      // The layout follows from the device pixels alone: the observer's first report, and a zoom
      // that keeps them, leave the picture where it is. The arrow follows the density all the same.
      SlidePage.width = width;
      SlidePage.height = height;
      if (!SlidePage.layOut(ratio) && ratio != SlidePage.ratio) {
        SlidePage.placeCanvas();
      }
      SlidePage.applyPointer();
    },

    // A change of density fires no resize when the page's device pixels stay as they were (zoom
    // on a page that fills the window), and a resolution query answers for one density only: it
    // is asked again at each new one.
    watchDensity: function() {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function() {
        query.removeEventListener('change', changed);
        SlidePage.watchDensity();
        SlidePage.measure();
      };
      query.addEventListener('change', changed);
    },

    // The double-byte glyphs the first screen does without, fetched once it shows (or sooner, when
    // a frame wants them) and handed to the program, whose frames that need one of them wait until
    // then. A fetch that fails is told at once, as the program's own would be.
    fetchGlyphs: function() {
      if (SlidePage.glyphsAsked) {
        return;
      }
      SlidePage.glyphsAsked = true;
      var name = Module['slideGlyphs'];
      fetch(name, {credentials: 'same-origin'}).then(function(response) {
        if (!response.ok) {
          Module['slideTrouble']('missing', name + ': ' + response.status + ' ' +
                                            response.statusText);
          return;
        }
        return response.arrayBuffer().then(function(bytes) {
          var table = _slide_web_glyph_table(bytes.byteLength);
          if (!table) {
            Module['slideTrouble']('damaged', name + ' is damaged: ' + bytes.byteLength +
                                              ' bytes');
            return;
          }
          HEAPU8.set(new Uint8Array(bytes), table);
          _slide_web_glyphs_in();
          SlidePage.wakeUp();
        });
      }).catch(function(error) {
        Module['slideTrouble']('offline', name + ': no answer from the server: ' + error);
      });
    },

    // Runs `work` once the first frame has reached the screen: what can wait, waits for it.
    whenPainted: function(work) {
      if (SlidePage.painted) {
        work();
      } else {
        SlidePage.afterPaint.push(work);
      }
    },

    // Puts columns x to x + width - 1 and rows y to y + height - 1 of the host's frame on the page.
    draw: function(frame, x, y, width, height) {
      var onto = SlidePage.enlarged ? SlidePage.context : SlidePage.screenContext;
      onto.putImageData(frame, 0, 0, x, y, width, height);
      SlidePage.show(x, y, width, height);
    },

    // The host's frame as the canvases take it, made again if the wasm memory has grown since.
    frameAt: function(rgba) {
      var frame = SlidePage.frame;
      if (!frame || frame.data.buffer !== HEAPU8.buffer || frame.pointer !== rgba) {
        var screen = SlidePage.screen;
        frame = new ImageData(
            new Uint8ClampedArray(HEAPU8.buffer, rgba, screen.width * screen.height * 4),
            screen.width, screen.height);
        frame.pointer = rgba;
        SlidePage.frame = frame;
      }
      return frame;
    },

    // Copies columns x to x + width - 1 and rows y to y + height - 1 of the screen onto the page.
    show: function(x, y, width, height) {
      var place = SlidePage.place;
      var context = SlidePage.context;
      SlidePage.blank = false;
      if (!SlidePage.painting) {
        // The frame is painted after the next animation frame's callbacks have run.
        SlidePage.painting = true;
        requestAnimationFrame(function() {
          setTimeout(function() {
            SlidePage.painted = true;
            SlidePage.afterPaint.splice(0).forEach(function(work) {
              work();
            });
          });
        });
      }
      if (SlidePage.enlarged) {
        return;
      }
      // Only what lies in the area shown, in the area's own pixels from here.
      var area = place.area;
      var x0 = Math.max(x, area.x) - area.x;
      var y0 = Math.max(y, area.y) - area.y;
      var x1 = Math.min(x + width, area.x + area.width) - area.x;
      var y1 = Math.min(y + height, area.y + area.height) - area.y;
      if (x0 >= x1 || y0 >= y1) {
        return;
      }
      var s = place.scale;
      if (!place.fitted) {
        context.drawImage(SlidePage.screen, area.x + x0, area.y + y0, x1 - x0, y1 - y0,
                          place.x + x0 * s, place.y + y0 * s, (x1 - x0) * s, (y1 - y0) * s);
        return;
      }
      // Sharp and even: every screen pixel becomes scale x scale pixels, and the one smooth step
      // to the fitted size softens each edge by at most a device pixel. Smoothing reaches a pixel
      // beyond the change, so the page takes that much more, clipped to whole device pixels.
      SlidePage.scaledContext.drawImage(SlidePage.screen, area.x + x0, area.y + y0, x1 - x0,
                                        y1 - y0, x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s);
      var across = place.width / area.width;
      var down = place.height / area.height;
      var left = Math.max(place.x, Math.floor(place.x + (x0 - 1) * across));
      var top = Math.max(place.y, Math.floor(place.y + (y0 - 1) * down));
      var right = Math.min(place.x + place.width, Math.ceil(place.x + (x1 + 1) * across));
      var bottom = Math.min(place.y + place.height, Math.ceil(place.y + (y1 + 1) * down));
      context.save();
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      context.drawImage(SlidePage.scaled, place.x, place.y, place.width, place.height);
      context.restore();
    },

    // The page's canvas for the place the host gave, at the page's density now.
    placeCanvas: function() {
      var canvas = SlidePage.canvas;
      var context = SlidePage.context;
      var screen = SlidePage.screen;
      var place = SlidePage.place;
      var ratio = window.devicePixelRatio || 1;
      var wasEnlarged = SlidePage.enlarged;
      SlidePage.ratio = ratio;
      // Browsers lay boxes out in 64ths or 60ths of a CSS pixel. Where the picture's place and size
      // come out in quarters, which both count exactly, the page's canvas can be the screen
      // itself, at its own size: enlarged unsmoothed by a whole factor onto whole device pixels,
      // it is the same picture as one scaled pixel by pixel, with no page of pixels to fill before
      // the first frame nor to hand over at every change.
      var quarters = function(devicePixels) {
        var css = (devicePixels / ratio) * 4;
        return css == Math.round(css);
      };
      // In the board view the whole screen is placed so that the board window lies where the
      // layout says, and the rest of it cut away.
      var area = place.area;
      var s = place.scale;
      var left = place.x - area.x * s;
      var top = place.y - area.y * s;
      var right = (screen.width - area.x - area.width) * s;
      var bottom = (screen.height - area.y - area.height) * s;
      SlidePage.enlarged = !place.fitted && [left, top, right, bottom, place.width, place.height]
                                                .every(quarters);
      if (SlidePage.enlarged) {
        canvas.className = 'enlarged';
        canvas.style.left = left / ratio + 'px';
        canvas.style.top = top / ratio + 'px';
        canvas.style.width = screen.width * s / ratio + 'px';
        canvas.style.height = screen.height * s / ratio + 'px';
        canvas.style.clipPath = area.width == screen.width && area.height == screen.height
                                    ? ''
                                    : 'inset(' + [area.y * s, right, bottom, area.x * s].map(
                                          function(pixels) {
                                            return pixels / ratio + 'px';
                                          }).join(' ') + ')';
        SlidePage.scaled = null;
        SlidePage.scaledContext = null;
        if (!wasEnlarged) {
          canvas.width = screen.width;
          canvas.height = screen.height;
          if (SlidePage.frame) {
            SlidePage.draw(SlidePage.frameAt(SlidePage.frame.pointer), 0, 0, screen.width,
                           screen.height);
          }
        }
        return;
      }
      // Otherwise a canvas of the page's device pixels, shown one for one: every pixel of it is
      // placed here, none by the browser's scaling.
      canvas.className = '';
      canvas.style.cssText = '';
      if (wasEnlarged || canvas.width != SlidePage.width || canvas.height != SlidePage.height) {
        canvas.width = SlidePage.width;
        canvas.height = SlidePage.height;
        SlidePage.blank = true;
      }
      // Clearing a whole page of pixels, or scaling a screen not yet drawn onto it, costs
      // milliseconds that would come before the first frame.
      if (!SlidePage.blank) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
        SlidePage.blank = true;
      }
      // Bilinear where the fitted picture grows, as the sharp step wants; averaged where it shrinks
      // below the screen's size, so that no row is dropped whole.
      context.imageSmoothingEnabled = place.fitted;
      context.imageSmoothingQuality = place.width < area.width ? 'medium' : 'low';
      if (place.fitted) {
        if (!SlidePage.scaled) {
          SlidePage.scaled = document.createElement('canvas');
        }
        if (SlidePage.scaled.width != area.width * s || SlidePage.scaled.height != area.height * s) {
          SlidePage.scaled.width = area.width * s;
          SlidePage.scaled.height = area.height * s;
          SlidePage.scaledContext = SlidePage.scaled.getContext('2d', {alpha: false});
        }
        SlidePage.scaledContext.imageSmoothingEnabled = false;
      } else {
        SlidePage.scaled = null;
        SlidePage.scaledContext = null;
      }
      // While the page's canvas was the screen, the screen's own canvas was left as it was.
      if (wasEnlarged && SlidePage.frame) {
        SlidePage.draw(SlidePage.frameAt(SlidePage.frame.pointer), 0, 0, screen.width,
                       screen.height);
      } else if (SlidePage.frame) {
        SlidePage.show(0, 0, screen.width, screen.height);
      }
    },
  },

  slide_page_open__deps: ['$SlidePage'],
  slide_page_open: function(screenWidth, screenHeight) {
    var area = document.getElementById('screen-area');
    var canvas = document.getElementById('screen');
    var loading = document.getElementById('loading');
    if (loading) {
      loading.hidden = true;
    }
    SlidePage.area = area;
    SlidePage.canvas = canvas;
    // The page's own text (its heading, the help's control) waits for the first frame.
    SlidePage.whenPainted(function() {
      document.documentElement.classList.add('painted');
    });
    SlidePage.whenPainted(SlidePage.fetchGlyphs);
    // Desynchronised, the canvas hands each frame to the display itself, where a drawn frame would
    // otherwise take the page through its whole rendering: for the clock's change once a second,
    // a third of a millisecond instead of nearly three.
    SlidePage.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    SlidePage.screen = document.createElement('canvas');
    SlidePage.screen.width = screenWidth;
    SlidePage.screen.height = screenHeight;
    SlidePage.screenContext = SlidePage.screen.getContext('2d', {alpha: false});

    // The first layout at once; then every change of the page's size, in CSS or device pixels,
    // and of the player's choice of view and fit, which the help's buttons announce.
    SlidePage.readChoice();
    SlidePage.measure();
    window.addEventListener('slidechoice', function() {
      SlidePage.readChoice();
      SlidePage.measure();
    });
    SlidePage.watchDensity();
    window.addEventListener('resize', SlidePage.measure);
    if (typeof ResizeObserver != 'undefined') {
      var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        SlidePage.box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        SlidePage.measure();
      });
      try {
        observer.observe(area, {box: 'device-pixel-content-box'});
      } catch (e) {
        observer.observe(area);
      }
    }

    area.addEventListener('pointerdown', function(event) {
      SlidePage.activated = true;
      SlidePage.touched = event.pointerType == 'touch';
      if (SlidePage.replay) {
        SlidePage.replay.armed = true;
        return;
      }
      // The drag goes on outside the page; the driver clamps what lies off the screen.
      try {
        area.setPointerCapture(event.pointerId);
      } catch (e) {
        // A pointer that is already gone cannot be captured, nor does it need to be.
      }
      if (SlidePage.touched) {
        SlidePage.touchDown(event);
      } else {
        SlidePage.pointer(event);
      }
    });
    area.addEventListener('pointermove', function(event) {
      // A second finger is the browser's, for zooming; the first is the mouse.
      if (!event.isPrimary || (event.pointerType == 'touch' && SlidePage.ignoring)) {
        return;
      }
      if (SlidePage.held) {
        SlidePage.held.moved = event;
      } else {
        SlidePage.pointer(event);
      }
    });
    area.addEventListener('pointerup', function(event) {
      if (SlidePage.replay) {
        if (SlidePage.replay.armed) {
          SlidePage.replay.done();
        }
        return;
      }
      if (event.pointerType == 'touch') {
        SlidePage.touchUp(event);
      } else {
        SlidePage.pointer(event);
      }
    });
    // The browser has taken the pointer: for its zoom, or a swipe from the edge of the screen. A
    // press still held back never happened; one already passed on ends where the finger was.
    area.addEventListener('pointercancel', function(event) {
      if (event.pointerType == 'touch') {
        SlidePage.fingers = Math.max(0, SlidePage.fingers - 1);
        SlidePage.ignoring = SlidePage.fingers > 0;
        if (SlidePage.held) {
          clearTimeout(SlidePage.held.timer);
          SlidePage.held = null;
          return;
        }
      }
      if (_slide_web_focus_lost()) {
        SlidePage.wakeUp();
      }
    });
    // The right button is the program's; the middle one must not start the browser's scrolling.
    area.addEventListener('contextmenu', function(event) {
      event.preventDefault();
    });
    area.addEventListener('mousedown', function(event) {
      if (event.button == 1) {
        event.preventDefault();
      }
    });
    // A sideways wheel or swipe would go Back, and the game with it; with Ctrl it is the browser's
    // zoom, which the page follows.
    window.addEventListener('wheel', function(event) {
      if (!event.ctrlKey) {
        event.preventDefault();
      }
    }, {passive: false});
    // A hidden page does not run; shown again, it takes up where it was.
    var visibility = function() {
      if (_slide_web_shown(document.visibilityState == 'hidden' ? 0 : 1)) {
        SlidePage.wakeUp();
      }
    };
    document.addEventListener('visibilitychange', visibility);
    visibility();
    window.addEventListener('blur', function() {
      if (_slide_web_focus_lost()) {
        SlidePage.wakeUp();
      }
    });

    window.addEventListener('keydown', function(event) {
      if (event.isComposing || event.metaKey) {
        return;
      }
      SlidePage.activated = true;
      if (SlidePage.replay) {
        if ((event.code == 'Enter' || event.code == 'NumpadEnter' || event.code == 'Space') &&
            !event.ctrlKey && !event.altKey) {
          event.preventDefault();
          SlidePage.replay.done();
        }
        return;
      }
      var top = stackSave();
      var typed = _slide_web_key(allocateUTF8OnStack(event.code), event.shiftKey, event.ctrlKey,
                                 event.altKey, event.getModifierState('NumLock'),
                                 event.getModifierState('CapsLock'));
      stackRestore(top);
      if (!typed) {
        return;
      }
      // The keys the program takes do only that, so Tab, Backspace, Space and the function keys do
      // not move about the page. The browser keeps its own combinations with Ctrl or Alt, and F5,
      // which reloads the page, as in any other.
      if (!event.ctrlKey && !event.altKey && event.code != 'F5') {
        event.preventDefault();
      }
      SlidePage.wakeUp();
    });
  },

  slide_page_draw__deps: ['$SlidePage'],
  slide_page_draw: function(rgba, x, y, width, height) {
    SlidePage.draw(SlidePage.frameAt(rgba), x, y, width, height);
  },

  slide_page_place__deps: ['$SlidePage'],
  slide_page_place: function(scale, offsetX, offsetY, width, height, areaX, areaY, areaWidth,
                             areaHeight, fitted) {
    var screen = SlidePage.screen;
    SlidePage.place = {scale: scale, x: offsetX, y: offsetY, width: width, height: height,
                       area: {x: areaX, y: areaY, width: areaWidth, height: areaHeight},
                       fitted: !!fitted};
    // The help's buttons, and the journeys, read which view and fit the page shows.
    var root = document.documentElement;
    root.dataset.view = areaWidth == screen.width && areaHeight == screen.height ? 'screen'
                                                                                  : 'board';
    root.dataset.fit = SlidePage.fit ? 'crisp' : 'fill';
    SlidePage.placeCanvas();
  },

  slide_page_pointer_image__deps: ['$SlidePage'],
  slide_page_pointer_image: function(rgba, size) {
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + size * size * 4).buffer),
                               size, size);
    // Encoding the arrow takes a millisecond or two, which the first frame need not wait for.
    SlidePage.whenPainted(function() {
      var image = document.createElement('canvas');
      image.width = size;
      image.height = size;
      image.getContext('2d').putImageData(pixels, 0, 0);
      SlidePage.pointerImage = image.toDataURL('image/png');
      SlidePage.applyPointer();
    });
  },

  slide_page_show_pointer__deps: ['$SlidePage'],
  slide_page_show_pointer: function(shown) {
    SlidePage.pointerShown = !!shown;
    SlidePage.applyPointer();
  },

  slide_page_want_glyphs__deps: ['$SlidePage'],
  slide_page_want_glyphs: function() {
    SlidePage.fetchGlyphs();
  },

  slide_page_second_of_day: function(moment) {
    var local = new Date(moment * 1000);
    var second = local.getHours() * 3600 + local.getMinutes() * 60 + local.getSeconds();
    return isNaN(second) ? -1 : second;
  },

  slide_page_beep__deps: ['$SlidePage'],
  slide_page_beep: function(count, hz, toneMs, gapMs, restMs) {
    var audio = SlidePage.startAudio();
    if (!audio) {
      return;
    }
    if (audio.state == 'suspended') {
      audio.resume().catch(function() {});
    }
    var tone = toneMs / 1000;
    var gap = gapMs / 1000;
    var start = Math.max(audio.currentTime, SlidePage.audioFree);
    for (var i = 0; i < count; ++i) {
      var oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = hz;
      var gain = audio.createGain();
      gain.gain.value = 0.15;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + tone);
      start += tone + gap;
    }
    SlidePage.audioFree = start;
    // A running audio context keeps the sound system busy; it rests once the beeps have played,
    // at the moment the host gives.
    clearTimeout(SlidePage.audioRest);
    SlidePage.audioRest = setTimeout(function() {
      audio.suspend().catch(function() {});
    }, restMs);
  },

  slide_page_wait__deps: ['$SlidePage'],
  slide_page_wait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      SlidePage.wake = function() {
        SlidePage.wake = null;
        clearTimeout(timer);
        wakeUp();
      };
      if (ms >= 0) {
        timer = setTimeout(SlidePage.wake, ms);
      }
    });
  },

  // A message to itself comes back as soon as the browser has run what waits before it, where a
  // timer of no delay waits at least 4 ms once timers nest.
  slide_page_yield__deps: ['$SlidePage'],
  slide_page_yield: function() {
    if (!SlidePage.channel) {
      SlidePage.channel = new MessageChannel();
      SlidePage.channel.port1.onmessage = function() {
        var turn = SlidePage.turn;
        SlidePage.turn = null;
        turn();
      };
    }
    Asyncify.handleSleep(function(wakeUp) {
      SlidePage.turn = wakeUp;
      SlidePage.channel.port2.postMessage(0);
    });
  },

  slide_page_offer_replay__deps: ['$SlidePage'],
  slide_page_offer_replay: function() {
    Asyncify.handleSleep(function(wakeUp) {
      var offer = document.getElementById('replay');
      offer.textContent = SlidePage.touched ? 'The program has ended. Tap to play again.'
                                            : 'The program has ended. Click or press Enter to play again.';
      offer.hidden = false;
      SlidePage.replay = {
        armed: false,
        done: function() {
          offer.hidden = true;
          SlidePage.replay = null;
          SlidePage.applyPointer();
          wakeUp();
        },
      };
      SlidePage.applyPointer();
    });
  },
});
