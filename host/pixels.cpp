// Whole scales one row of a screen pixel at a time, then copied down for the rest of its square;
// fitted pictures as weighted sums, a row of the screen across and then the rows down.
#include "host/pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "machine/floor_div.h"

namespace host {

namespace {

// Of a picture `length` pixels long over `span` pixels of the screen, those that screen pixels
// `begin` to `end` - 1 of the span lie under, wholly or in part: `first` to `end` - 1.
struct Span {
  int first;
  int end;
};
Span Covering(int begin, int end, int span, int length) {
  return {FloorDiv(begin * length, span), -FloorDiv(-end * length, span)};
}

// One screen pixel under one picture pixel, and how much of it lies there.
struct Tap {
  int source;
  uint32_t weight;
};

// For each of `length` picture pixels over `span` screen pixels from `from`, its taps from
// `taps[starts[i]]` to `taps[starts[i + 1]]`. Counted in units of which a screen pixel is
// `length` and a picture pixel `span`, so that every weight is whole and a picture pixel's add up
// to `span`.
void Taps(int from, int span, int length, std::vector<Tap>& taps, std::vector<size_t>& starts) {
  taps.clear();
  starts.assign(1, 0);
  for (int i = 0; i < length; ++i) {
    const int lo = i * span;
    const int hi = lo + span;
    for (int s = lo / length; s * length < hi; ++s) {
      const int weight = std::min(hi, (s + 1) * length) - std::max(lo, s * length);
      taps.push_back({from + s, static_cast<uint32_t>(weight)});
    }
    starts.push_back(taps.size());
  }
}

}  // namespace

WindowRect InWindow(ScreenRect rect, int width, int height) {
  const Layout at = LayoutFor(width, height);
  if (at.Fitted()) {
    const Span across =
        Covering(rect.x0 - at.area.x0, rect.x1 - at.area.x0, at.area.Width(), at.width);
    const Span down =
        Covering(rect.y0 - at.area.y0, rect.y1 - at.area.y0, at.area.Height(), at.height);
    return {.x = at.offsetX + across.first,
            .y = at.offsetY + down.first,
            .width = across.end - across.first,
            .height = down.end - down.first};
  }
  return {.x = at.offsetX + (rect.x0 - at.area.x0) * at.scale,
          .y = at.offsetY + (rect.y0 - at.area.y0) * at.scale,
          .width = rect.Width() * at.scale,
          .height = rect.Height() * at.scale};
}

void ToPixels(const uint8_t* frame, ScreenRect rect, const PixelPalette& palette, int scale,
              const PixelTarget& into) {
  const int right = std::min((rect.x1 - rect.x0) * scale, into.width);
  const int bottom = std::min((rect.y1 - rect.y0) * scale, into.height);
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(into.pixels + y * into.pitch); };
  for (int sy = rect.y0, y = 0; y < bottom; ++sy) {
    uint32_t* row = rowAt(y);
    const uint8_t* in = frame + sy * machine::kScreenWidth + rect.x0;
    if (scale == 1) {
      // One for one, as the page draws, without the inner loop's cost at every pixel: the first
      // frame is a whole screen of them, converted before the page's code is optimised.
      for (int x = 0; x < right; ++x) {
        row[x] = palette[in[x]];
      }
    } else {
      for (int x = 0; x < right; ++in) {
        const int end = std::min(x + scale, right);
        std::fill(row + x, row + end, palette[*in]);
        x = end;
      }
    }
    const int rowEnd = std::min(y + scale, bottom);
    for (int copy = y + 1; copy < rowEnd; ++copy) {
      std::memcpy(rowAt(copy), row, static_cast<size_t>(right) * 4);
    }
    y = rowEnd;
  }
}

void ToFittedPixels(const uint8_t* frame, ScreenRect area, const PixelPalette& palette,
                    const PixelTarget& into) {
  if (into.width <= 0 || into.height <= 0 || area.Empty()) {
    return;
  }
  // A picture pixel's weights add up to the area's width across and its height down, so a byte's
  // weighted sum stays within 32 bits for any area of the screen; two of them, 32 bits apart, are
  // summed in one 64-bit number, bytes 0 and 2 in the even lane and 1 and 3 in the odd.
  static_assert(uint64_t{machine::kScreenWidth} * machine::kScreenHeight * 255 <= UINT32_MAX);
  uint64_t lanes[machine::kPaletteSize][2];
  for (int i = 0; i < machine::kPaletteSize; ++i) {
    const uint32_t p = palette[i];
    lanes[i][0] = (p & 0xFF) | uint64_t{p >> 16 & 0xFF} << 32;
    lanes[i][1] = (p >> 8 & 0xFF) | uint64_t{p >> 24} << 32;
  }
  std::vector<Tap> across;
  std::vector<size_t> acrossStarts;
  Taps(area.x0, area.Width(), into.width, across, acrossStarts);
  std::vector<Tap> down;
  std::vector<size_t> downStarts;
  Taps(area.y0, area.Height(), into.height, down, downStarts);

  const size_t rowLength = static_cast<size_t>(into.width) * 2;
  std::vector<uint64_t> sums(rowLength);
  // One screen row across, as its picture pixels take it; the row at a picture row's lower edge
  // is often the first of the next one's too.
  std::vector<uint64_t> rowSums(rowLength);
  int summedRow = -1;
  const uint32_t total = static_cast<uint32_t>(area.Width()) * static_cast<uint32_t>(area.Height());
  auto mean = [total](uint64_t lane) { return (static_cast<uint32_t>(lane) + total / 2) / total; };
  for (int y = 0; y < into.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (size_t t = downStarts[y]; t < downStarts[y + 1]; ++t) {
      if (down[t].source != summedRow) {
        const uint8_t* in = frame + down[t].source * machine::kScreenWidth;
        for (int x = 0; x < into.width; ++x) {
          uint64_t even = 0;
          uint64_t odd = 0;
          for (size_t a = acrossStarts[x]; a < acrossStarts[x + 1]; ++a) {
            const uint64_t* pixel = lanes[in[across[a].source]];
            even += across[a].weight * pixel[0];
            odd += across[a].weight * pixel[1];
          }
          rowSums[2 * static_cast<size_t>(x)] = even;
          rowSums[2 * static_cast<size_t>(x) + 1] = odd;
        }
        summedRow = down[t].source;
      }
      for (size_t i = 0; i < rowLength; ++i) {
        sums[i] += down[t].weight * rowSums[i];
      }
    }
    auto* row = reinterpret_cast<uint32_t*>(into.pixels + y * into.pitch);
    for (int x = 0; x < into.width; ++x) {
      const uint64_t even = sums[2 * static_cast<size_t>(x)];
      const uint64_t odd = sums[2 * static_cast<size_t>(x) + 1];
      row[x] = mean(even) | mean(odd) << 8 | mean(even >> 32) << 16 | mean(odd >> 32) << 24;
    }
  }
}

void ToWindowPixels(const uint8_t* frame, const Layout& layout, const WindowRect& part,
                    const PixelPalette& palette, uint32_t bar, const PixelTarget& into) {
  const int s = layout.scale;
  const ScreenRect& area = layout.area;
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(into.pixels + y * into.pitch); };
  for (int y = 0; y < part.height;) {
    const int sy = area.y0 + FloorDiv(part.y + y - layout.offsetY, s);
    // The rows that show the same screen row, or one row of a bar.
    const bool barRow = sy < area.y0 || sy >= area.y1;
    const int rows =
        barRow ? 1 : std::min(part.height, layout.offsetY + (sy - area.y0 + 1) * s - part.y) - y;
    uint32_t* row = rowAt(y);
    for (int x = 0; x < part.width;) {
      const int sx = area.x0 + FloorDiv(part.x + x - layout.offsetX, s);
      const int end = std::min(part.width, layout.offsetX + (sx - area.x0 + 1) * s - part.x);
      const bool shown = !barRow && sx >= area.x0 && sx < area.x1;
      std::fill(row + x, row + end, shown ? palette[frame[sy * machine::kScreenWidth + sx]] : bar);
      x = end;
    }
    for (int copy = y + 1; copy < y + rows; ++copy) {
      std::memcpy(rowAt(copy), row, static_cast<size_t>(part.width) * 4);
    }
    y += rows;
  }
}

}  // namespace host
