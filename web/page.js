// The page's half of the web host: canvas, listeners, pointer image, bell and the waits that hand
// the browser its turn. Linked into slide.js; web/page.h declares what the host calls here.

mergeInto(LibraryManager.library, {
  $SlidePage: {
    area: null,       // the element that covers the page and takes its input
    canvas: null,     // the screen, 640 x 400, scaled by the page
    context: null,
    frame: null,      // ImageData over the host's frame in the wasm memory
    ratio: 1,         // device pixels per CSS pixel when the page last reported its size
    wake: null,       // ends the wait under way
    turn: null,       // ends the turn the program has given the browser
    channel: null,    // the message channel that ends it
    replay: null,     // while the offer to play again shows: what a click does
    pointerUrl: '',
    pointerShown: false,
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

    // The page's pointer in device pixels from its top left corner, as the host maps it.
    pointer: function(event) {
      var ratio = window.devicePixelRatio || 1;
      var x = Math.floor(event.clientX * ratio);
      var y = Math.floor(event.clientY * ratio);
      if (_slide_web_pointer(x, y, event.buttons & 7)) {
        SlidePage.wakeUp();
      }
    },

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
      } else if (SlidePage.pointerShown && SlidePage.pointerUrl) {
        style.cursor = SlidePage.pointerUrl;
      } else {
        style.cursor = 'none';
      }
    },

    reportSize: function(width, height) {
      SlidePage.ratio = window.devicePixelRatio || 1;
      _slide_web_resized(width, height);
    },
  },

  slide_page_open__deps: ['$SlidePage'],
  slide_page_open: function() {
    var area = document.getElementById('screen-area');
    var canvas = document.getElementById('screen');
    SlidePage.area = area;
    SlidePage.canvas = canvas;
    SlidePage.context = canvas.getContext('2d', {alpha: false});

    // The first layout at once, from the window's size; the observer then reports the exact
    // count of device pixels, and every change of it, a change of zoom or of display among them.
    var ratio = window.devicePixelRatio || 1;
    SlidePage.reportSize(Math.round(window.innerWidth * ratio),
                         Math.round(window.innerHeight * ratio));
    if (typeof ResizeObserver != 'undefined') {
      var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        var r = window.devicePixelRatio || 1;
        var width = Math.round(entry.contentRect.width * r);
        var height = Math.round(entry.contentRect.height * r);
        // The exact count, where the browser knows it; a browser that only pretends a density
        // (an emulated device) counts the real display's pixels there, and is taken at its word.
        var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
          width = box.inlineSize;
          height = box.blockSize;
        }
        SlidePage.reportSize(width, height);
      });
      try {
        observer.observe(area, {box: 'device-pixel-content-box'});
      } catch (e) {
        observer.observe(area);
      }
    } else {
      window.addEventListener('resize', function() {
        var r = window.devicePixelRatio || 1;
        SlidePage.reportSize(Math.round(window.innerWidth * r), Math.round(window.innerHeight * r));
      });
    }

    area.addEventListener('pointerdown', function(event) {
      SlidePage.activated = true;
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
      SlidePage.pointer(event);
    });
    area.addEventListener('pointermove', SlidePage.pointer);
    area.addEventListener('pointerup', function(event) {
      if (SlidePage.replay) {
        if (SlidePage.replay.armed) {
          SlidePage.replay.done();
        }
        return;
      }
      SlidePage.pointer(event);
    });
    area.addEventListener('pointercancel', function(event) {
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
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.getModifierState('NumLock') ? 8 : 0) |
                      (event.getModifierState('CapsLock') ? 16 : 0);
      var top = stackSave();
      var typed = _slide_web_key(allocateUTF8OnStack(event.code), modifiers);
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
    var frame = SlidePage.frame;
    if (!frame || frame.data.buffer !== HEAPU8.buffer || frame.pointer !== rgba) {
      frame = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 400 * 4), 640, 400);
      frame.pointer = rgba;
      SlidePage.frame = frame;
    }
    SlidePage.context.putImageData(frame, 0, 0, x, y, width, height);
  },

  slide_page_place__deps: ['$SlidePage'],
  slide_page_place: function(scale, offsetX, offsetY) {
    var ratio = SlidePage.ratio;
    var style = SlidePage.canvas.style;
    style.left = (offsetX / ratio) + 'px';
    style.top = (offsetY / ratio) + 'px';
    style.width = (640 * scale / ratio) + 'px';
    style.height = (400 * scale / ratio) + 'px';
  },

  slide_page_pointer_image__deps: ['$SlidePage'],
  slide_page_pointer_image: function(rgba, size) {
    var image = document.createElement('canvas');
    image.width = size;
    image.height = size;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + size * size * 4).buffer),
                               size, size);
    image.getContext('2d').putImageData(pixels, 0, 0);
    // At the page's density, so that one pixel of the arrow's image is one device pixel.
    SlidePage.pointerUrl = 'image-set(url(' + image.toDataURL('image/png') + ') ' +
                           SlidePage.ratio + 'x) 0 0, default';
    SlidePage.applyPointer();
  },

  slide_page_show_pointer__deps: ['$SlidePage'],
  slide_page_show_pointer: function(shown) {
    SlidePage.pointerShown = !!shown;
    SlidePage.applyPointer();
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
