#!/usr/bin/env node
// Draws the game's icon (a corner of the arena: taken tiles and the player's figure on them) as an
// SVG and as the PNG sizes a home screen asks for, into web/. Run it again after changing the picture:
//   node web/icons/make_icons.mjs
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const OUT = join(dirname(fileURLToPath(import.meta.url)), '..');

// The picture in a 120 x 120 box; later shapes lie on top. Colours are the game's own (data/).
const SKY_TOP = '#8FC7E8';
const SKY_BOTTOM = '#4E9BD3';
const NEUTRAL = '#F3EEE6';
const GAP = '#4B443E';
const AZURE = '#1E78D7';
const AZURE_TILE = '#6AB0F5';
const AZURE_EDGE = '#0F4F94';
const CRIMSON_TILE = '#F27A86';
const AMBER_TILE = '#F2A516';

function shapes() {
  const list = [];
  list.push({ kind: 'rect', x: 14, y: 18, w: 92, h: 92, r: 14, fill: GAP });
  const tiles = [
    [NEUTRAL, CRIMSON_TILE, CRIMSON_TILE],
    [AZURE_TILE, AZURE_TILE, NEUTRAL],
    [AMBER_TILE, AZURE_TILE, NEUTRAL],
  ];
  tiles.forEach((row, j) => row.forEach((fill, i) => {
    list.push({ kind: 'rect', x: 17 + i * 29.3, y: 21 + j * 29.3, w: 26.7, h: 26.7, r: 5, fill });
  }));
  // The player's figure on the middle tile: a soft shadow, a capsule body and a round head, outlined.
  list.push({ kind: 'ellipse', cx: 60, cy: 76, rx: 12, ry: 4.5, fill: 'rgba(43,38,34,0.35)' });
  list.push({ kind: 'rect', x: 48, y: 47, w: 24, h: 31, r: 12, fill: AZURE_EDGE });
  list.push({ kind: 'rect', x: 51, y: 50, w: 18, h: 25, r: 9, fill: AZURE });
  list.push({ kind: 'ellipse', cx: 60, cy: 37, rx: 11.5, ry: 11.5, fill: AZURE_EDGE });
  list.push({ kind: 'ellipse', cx: 60, cy: 37, rx: 8.5, ry: 8.5, fill: AZURE });
  list.push({ kind: 'ellipse', cx: 57, cy: 34, rx: 2.6, ry: 2.6, fill: 'rgba(255,255,255,0.55)' });
  return list;
}

function parseColour(text) {
  const rgba = /^rgba\((\d+),(\d+),(\d+),([\d.]+)\)$/.exec(text);
  if (rgba) return [Number(rgba[1]), Number(rgba[2]), Number(rgba[3]), Number(rgba[4])];
  return [1, 3, 5].map((at) => parseInt(text.slice(at, at + 2), 16)).concat(1);
}

function inside(shape, x, y) {
  if (shape.kind === 'ellipse') {
    const dx = (x - shape.cx) / shape.rx;
    const dy = (y - shape.cy) / shape.ry;
    return dx * dx + dy * dy <= 1;
  }
  const { x: left, y: top, w, h, r } = shape;
  if (x < left || y < top || x > left + w || y > top + h) return false;
  const cx = Math.min(Math.max(x, left + r), left + w - r);
  const cy = Math.min(Math.max(y, top + r), top + h - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

// rounded: transparent corners (a browser's icon); otherwise the background fills the square, as
// home screens that cut their own shape want. scale 0.8 keeps a maskable icon's picture in its safe zone.
function render(size, { rounded, scale }) {
  const list = shapes();
  const offset = (120 - 120 * scale) / 2;
  const background = { kind: 'rect', x: 0, y: 0, w: 120, h: 120, r: rounded ? 26 : 0 };
  const parsed = list.map((shape) => ({ shape, colour: parseColour(shape.fill) }));
  const top = parseColour(SKY_TOP);
  const bottom = parseColour(SKY_BOTTOM);
  const pixels = Buffer.alloc(size * size * 4);
  const N = 4;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < N; sy++) {
        for (let sx = 0; sx < N; sx++) {
          const bx = ((px + (sx + 0.5) / N) / size) * 120;
          const by = ((py + (sy + 0.5) / N) / size) * 120;
          if (!inside(background, bx, by)) continue;
          const t = by / 120;
          let c = top.map((v, k) => v + (bottom[k] - v) * t);
          const x = (bx - offset) / scale;
          const y = (by - offset) / scale;
          for (const { shape, colour } of parsed) {
            if (!inside(shape, x, y)) continue;
            c = c.map((v, k) => (k < 3 ? v + (colour[k] - v) * colour[3] : 1));
          }
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const at = (py * size + px) * 4;
      const n = N * N;
      pixels[at] = a ? Math.round(r / a) : 0;
      pixels[at + 1] = a ? Math.round(g / a) : 0;
      pixels[at + 2] = a ? Math.round(b / a) : 0;
      pixels[at + 3] = Math.round((a / n) * 255);
    }
  }
  return png(size, size, pixels);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function png(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no filter choice, no interlace
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0)),
  ]);
}

function svg() {
  const body = shapes().map((s) => {
    const [r, g, b, a] = parseColour(s.fill);
    const fill = `fill="rgb(${r},${g},${b})"${a < 1 ? ` fill-opacity="${a}"` : ''}`;
    return s.kind === 'ellipse'
      ? `  <ellipse cx="${s.cx}" cy="${s.cy}" rx="${s.rx}" ry="${s.ry}" ${fill}/>`
      : `  <rect x="${s.x}" y="${s.y}" width="${s.w}" height="${s.h}" rx="${s.r}" ${fill}/>`;
  }).join('\n');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120">
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="${SKY_TOP}"/><stop offset="1" stop-color="${SKY_BOTTOM}"/>
  </linearGradient></defs>
  <rect width="120" height="120" rx="26" fill="url(#sky)"/>
${body}
</svg>
`;
}

writeFileSync(join(OUT, 'icon.svg'), svg());
for (const size of [192, 512]) writeFileSync(join(OUT, `icon-${size}.png`), render(size, { rounded: true, scale: 1 }));
writeFileSync(join(OUT, 'icon-180.png'), render(180, { rounded: false, scale: 1 })); // the home screen rounds it
writeFileSync(join(OUT, 'icon-maskable-512.png'), render(512, { rounded: false, scale: 0.8 }));
console.log('icons written to ' + OUT);
