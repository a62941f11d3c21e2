// Our codec against the official socket.io-parser 4.2 and engine.io-parser 5.2: every packet the
// official encoders produce must decode with us and re-encode to the very same frames, and text
// the official decoder refuses must be refused by us too.
// Usage: node codec_golden.js PATH_TO_HOLDEM_SIO_GOLDEN
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const modules = path.join(__dirname, 'node_modules');
const parser = require(path.join(modules, 'socket.io-parser'));
const engineParser = require(path.join(modules, 'engine.io-parser'));
const { PacketType } = parser;

setTimeout(() => { console.error('codec golden test timed out'); process.exit(2); }, 30000).unref();

function engineFrames(packet) {
  const parts = new parser.Encoder().encode(packet);
  return parts.map((part) => {
    let frame;
    engineParser.encodePacket({ type: 'message', data: part }, true, (encoded) => { frame = encoded; });
    return typeof frame === 'string' ? { text: frame } : { hex: Buffer.from(frame).toString('hex') };
  });
}

function engineFrame(type, data) {
  let frame;
  engineParser.encodePacket({ type, data }, true, (encoded) => { frame = encoded; });
  return { text: frame };
}

const packets = [
  { type: PacketType.CONNECT, nsp: '/' },
  { type: PacketType.CONNECT, nsp: '/', data: { token: 'abc', n: 7 } },
  { type: PacketType.CONNECT, nsp: '/admin', data: { sid: 'x1' } },
  { type: PacketType.DISCONNECT, nsp: '/' },
  { type: PacketType.DISCONNECT, nsp: '/admin' },
  { type: PacketType.EVENT, nsp: '/', data: ['Betting', { Bet: '100', Type: 'CALL', Name: '홍길동' }] },
  { type: PacketType.EVENT, nsp: '/', data: ['USER_CONNECT', { UserName: 'a"b\\c\n', Token: 'x' }] },
  { type: PacketType.EVENT, nsp: '/', id: 12, data: ['hello', 1, 2.5, -3, true, null, [1, [2]], {}] },
  { type: PacketType.EVENT, nsp: '/room', id: 0, data: ['x'] },
  { type: PacketType.ACK, nsp: '/', id: 7, data: ['ok'] },
  { type: PacketType.ACK, nsp: '/a', id: 9007199254740991, data: [] },
  { type: PacketType.CONNECT_ERROR, nsp: '/', data: { message: 'Not authorized' } },
  { type: PacketType.CONNECT_ERROR, nsp: '/x', data: { message: 'Invalid namespace', data: { code: 1 } } },
  { type: PacketType.EVENT, nsp: '/', data: ['upload', Buffer.from([1, 2]), { b: Buffer.from([3]) }] },
  { type: PacketType.EVENT, nsp: '/n', id: 4, data: ['many', ...Array.from({ length: 10 }, (_, i) => Buffer.from([i]))] },
  { type: PacketType.ACK, nsp: '/', id: 3, data: [Buffer.from([255, 0])] },
];

const cases = packets.map((packet) => ({ label: JSON.stringify(packet), frames: engineFrames(structuredClone(packet)) }));
cases.push({
  label: 'open packet',
  frames: [engineFrame('open', JSON.stringify({ sid: 'lv_VI97HAXpY6yYWAAAC', upgrades: [], pingInterval: 25000, pingTimeout: 20000, maxPayload: 1000000 }))],
});
for (const type of ['ping', 'pong', 'close', 'noop']) cases.push({ label: type, frames: [engineFrame(type, undefined)] });

// Text the official decoder throws on.
const refused = ['7', '2["connect"]', '2["disconnecting",1]', '2{"a":1}', '2[', '2[]', '2[null]', '1{}', '0[]', '0"x"',
  '3{}', '4[]', '5x-["a"]', '2/a,["newListener"]'];
for (const text of refused) {
  assert.throws(() => new parser.Decoder().add(text), undefined, `the official decoder accepts ${text}`);
  cases.push({ label: `refused ${text}`, frames: [{ text: `4${text}` }], refused: true });
}
// Too many attachments: more than the official parser's limit of 10.
cases.push({ label: 'eleven attachments', frames: [{ text: '4511-["a"]' }], refused: true });

const tool = spawn(process.argv[2], [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: tool.stdout });
const answers = [];
let waiting = null;
lines.on('line', (line) => { answers.push(JSON.parse(line)); if (waiting) waiting(); });
function next() {
  return new Promise((resolve) => {
    if (answers.length) return resolve(answers.shift());
    waiting = () => { waiting = null; resolve(answers.shift()); };
  });
}

(async () => {
  for (const c of cases) {
    tool.stdin.write(JSON.stringify({ frames: c.frames }) + '\n');
    const answer = await next();
    if (c.refused) {
      assert.ok(answer.error, `${c.label}: accepted, but the official decoder refuses it`);
      continue;
    }
    assert.ok(!answer.error, `${c.label}: ${answer.error}`);
    assert.deepEqual(answer.frames, c.frames, c.label);
  }
  tool.stdin.end();
  console.log(`${cases.length} golden cases agree with the official parsers`);
})().catch((error) => { console.error(error); process.exit(1); });
