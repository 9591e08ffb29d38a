// Reading what the player sees: regions of a decoded screenshot in fractions of its size.

/** The box {x0, y0, x1, y1} of a region given in fractions (0..1) of the image. */
function box(image, region = {}) {
  const { x0 = 0, y0 = 0, x1 = 1, y1 = 1 } = region;
  return {
    x0: Math.floor(x0 * image.width), y0: Math.floor(y0 * image.height),
    x1: Math.ceil(x1 * image.width), y1: Math.ceil(y1 * image.height),
  };
}

export function pixel(image, x, y) {
  const at = (y * image.width + x) * 4;
  return [image.data[at], image.data[at + 1], image.data[at + 2]];
}

export function hex(colour) {
  return [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

/** The share of the region's pixels within `tolerance` (RGB distance) of any of the colours. */
export function shareNear(image, colours, region, tolerance = 40) {
  const { x0, y0, x1, y1 } = box(image, region);
  const wanted = colours.map((c) => (typeof c === 'string' ? hex(c) : c));
  let hits = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const p = pixel(image, x, y);
      if (wanted.some((c) => distance(p, c) <= tolerance)) hits++;
    }
  }
  return hits / Math.max(1, (x1 - x0) * (y1 - y0));
}

/** How many distinct colours (quantised to 32 levels a channel) the region holds. */
export function colourCount(image, region) {
  const { x0, y0, x1, y1 } = box(image, region);
  const seen = new Set();
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const [r, g, b] = pixel(image, x, y);
      seen.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
  }
  return seen.size;
}

/** The share of the region's pixels that differ by more than `tolerance` between two images. */
export function changedShare(a, b, region, tolerance = 48) {
  const { x0, y0, x1, y1 } = box(a, region);
  let changed = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      if (distance(pixel(a, x, y), pixel(b, x, y)) > tolerance) changed++;
    }
  }
  return changed / Math.max(1, (x1 - x0) * (y1 - y0));
}

/** A mask of the region's pixels near a colour, as an array of 0/1, and its box's width. */
export function mask(image, colour, region, tolerance = 60) {
  const { x0, y0, x1, y1 } = box(image, region);
  const wanted = typeof colour === 'string' ? hex(colour) : colour;
  const bits = [];
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) bits.push(distance(pixel(image, x, y), wanted) <= tolerance ? 1 : 0);
  }
  return { bits, width: x1 - x0 };
}

/** The first row (in pixels, from the top) of the region holding `least` pixels near the colour, or -1. */
export function firstRow(image, colour, region, tolerance = 40, least = 3) {
  const { x0, y0, x1, y1 } = box(image, region);
  const wanted = typeof colour === 'string' ? hex(colour) : colour;
  for (let y = y0; y < y1; y++) {
    let hits = 0;
    for (let x = x0; x < x1; x++) if (distance(pixel(image, x, y), wanted) <= tolerance) hits++;
    if (hits >= least) return y;
  }
  return -1;
}
