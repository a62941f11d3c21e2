// The echo program holds an official socket.io-client conversation: handshake auth, events with
// text and binary arguments, acks, a second namespace, server pings, the connect timeout, the
// payload limit, and plain Engine.IO echo.
// Usage: node echo_conversation.js PATH_TO_HOLDEM_SIO_ECHO
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const modules = path.join(__dirname, 'node_modules');
const { io } = require(path.join(modules, 'socket.io-client'));
const { Socket: EngineSocket } = require(path.join(modules, 'engine.io-client'));
const WebSocket = require(path.join(modules, 'ws'));

const PING_INTERVAL = 100;
const PING_TIMEOUT = 2000;
const CONNECT_TIMEOUT = 300;
const MAX_PAYLOAD = 4096;

function startEcho(binary) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, [
      '--port', '0', '--ping-interval', String(PING_INTERVAL), '--ping-timeout', String(PING_TIMEOUT),
      '--connect-timeout', String(CONNECT_TIMEOUT), '--max-payload', String(MAX_PAYLOAD),
      '--exit-on-stdin-close',
    ], { stdio: ['pipe', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening on (\d+)/.exec(text);
      if (match) resolve({ child, port: Number(match[1]) });
    });
    child.on('exit', (code) => reject(new Error(`echo exited with ${code}`)));
  });
}

function once(emitter, event) {
  return new Promise((resolve) => emitter.once(event, (...args) => resolve(args)));
}

async function socketIoConversation(port, nsp) {
  const url = `http://127.0.0.1:${port}${nsp}`;
  const socket = io(url, { transports: ['websocket'], auth: { token: 'abc', n: 7 }, reconnection: false });
  const [auth] = await once(socket, 'auth');
  assert.deepEqual(auth, { token: 'abc', n: 7 });

  const bytes = Buffer.from([0, 1, 2, 250, 255]);
  socket.emit('message', 1, 'two', { three: [3] }, bytes);
  const back = await once(socket, 'message-back');
  assert.equal(back[0], 1);
  assert.equal(back[1], 'two');
  assert.deepEqual(back[2], { three: [3] });
  assert.ok(Buffer.from(back[3]).equals(bytes));

  // emitWithAck resolves with the first acknowledged argument.
  const acked = await socket.timeout(2000).emitWithAck('message-with-ack', 'x', { y: true });
  assert.equal(acked, 'x');
  socket.disconnect();
}

async function acksKeepEveryArgument(port) {
  const socket = io(`http://127.0.0.1:${port}/`, { transports: ['websocket'], reconnection: false });
  await once(socket, 'connect');
  const reply = await new Promise((resolve) => socket.emit('message-with-ack', 'a', 2, (...args) => resolve(args)));
  assert.deepEqual(reply, ['a', 2]);
  socket.disconnect();
}

async function serverPings(port) {
  const socket = io(`http://127.0.0.1:${port}/`, { transports: ['websocket'], reconnection: false });
  await once(socket, 'connect');
  await once(socket.io.engine, 'ping');
  await once(socket.io.engine, 'ping');
  assert.ok(socket.connected);
  socket.disconnect();
}

async function unknownNamespaceIsRefused(port) {
  const socket = io(`http://127.0.0.1:${port}/nowhere`, { transports: ['websocket'], reconnection: false });
  const [error] = await once(socket, 'connect_error');
  assert.match(error.message, /Invalid namespace/);
  socket.disconnect();
}

async function connectTimeoutCloses(port) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
  const [open] = await once(ws, 'message');
  assert.equal(String(open)[0], '0');
  await once(ws, 'close');
}

async function connectBeforeOpenIsAccepted(port) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
  const messages = [];
  ws.on('message', (data) => messages.push(String(data)));
  await once(ws, 'open');
  ws.send('40');
  await new Promise((resolve) => {
    const check = () => (messages.some((m) => m.startsWith('40{')) ? resolve() : ws.once('message', check));
    check();
  });
  ws.close();
}

async function oversizedFrameCloses(port) {
  const socket = io(`http://127.0.0.1:${port}/`, { transports: ['websocket'], reconnection: false });
  await once(socket, 'connect');
  socket.emit('message', 'x'.repeat(MAX_PAYLOAD * 2));
  const [reason] = await once(socket, 'disconnect');
  assert.ok(reason === 'transport close' || reason === 'transport error', reason);
}

async function framingErrorCloses(port) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
  await once(ws, 'open');
  ws.send('40');
  ws.send('9garbage');
  await once(ws, 'close');
}

async function engineEcho(port) {
  const socket = new EngineSocket(`ws://127.0.0.1:${port}`, { transports: ['websocket'], path: '/engine.io/' });
  await once(socket, 'open');
  socket.send('hello');
  const [text] = await once(socket, 'message');
  assert.equal(text, 'hello');
  socket.send(Buffer.from([9, 8, 7]));
  const [binary] = await once(socket, 'message');
  assert.ok(Buffer.from(binary).equals(Buffer.from([9, 8, 7])));
  socket.close();
}

async function main() {
  const binary = process.argv[2];
  if (!binary) throw new Error('usage: node echo_conversation.js PATH_TO_HOLDEM_SIO_ECHO');
  const { child, port } = await startEcho(binary);
  child.removeAllListeners('exit');
  const steps = [
    ['main namespace', () => socketIoConversation(port, '/')],
    ['custom namespace', () => socketIoConversation(port, '/custom')],
    ['acks keep every argument', () => acksKeepEveryArgument(port)],
    ['server pings', () => serverPings(port)],
    ['unknown namespace', () => unknownNamespaceIsRefused(port)],
    ['connect timeout', () => connectTimeoutCloses(port)],
    ['connect right after the upgrade', () => connectBeforeOpenIsAccepted(port)],
    ['oversized frame', () => oversizedFrameCloses(port)],
    ['framing error', () => framingErrorCloses(port)],
    ['engine.io echo', () => engineEcho(port)],
  ];
  let failed = 0;
  for (const [name, step] of steps) {
    try {
      await step();
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}: ${error.stack || error}`);
    }
  }
  child.stdin.end();
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
