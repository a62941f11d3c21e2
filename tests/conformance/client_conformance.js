// Our realtime client against the official Socket.IO 4.8 server: handshake auth, events both
// ways (text and binary), acknowledgements both ways, heartbeat answered, the server stopped and
// started again (the client reconnects and announces itself again), and a deliberate close.
// Usage: node client_conformance.js PATH_TO_HOLDEM_REALTIME_PROBE
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const http = require('node:http');
const path = require('node:path');
const { Server } = require(path.join(__dirname, 'node_modules', 'socket.io'));

const PING_INTERVAL = 100;
const PING_TIMEOUT = 200;

let probe = null;
setTimeout(() => {
  console.error('client conformance timed out');
  if (probe) probe.kill('SIGKILL');
  process.exit(2);
}, 50000).unref();

function once(emitter, event) {
  return new Promise((resolve) => emitter.once(event, (...args) => resolve(args)));
}

function startServer(port) {
  return new Promise((resolve, reject) => {
    const httpServer = http.createServer();
    const io = new Server(httpServer, { transports: ['websocket'], pingInterval: PING_INTERVAL, pingTimeout: PING_TIMEOUT });
    httpServer.once('error', reject);
    httpServer.listen(port, '127.0.0.1', () => resolve({ io, port: httpServer.address().port }));
  });
}

function pongs(socket, count) {
  return new Promise((resolve) => {
    let seen = 0;
    socket.conn.on('packet', (packet) => {
      if (packet.type === 'pong' && ++seen === count) resolve();
    });
  });
}

(async () => {
  const first = await startServer(0);
  const url = `ws://127.0.0.1:${first.port}/socket.io/?EIO=4&transport=websocket`;
  const connected = once(first.io, 'connection');
  probe = spawn(process.argv[2], [url], { stdio: ['ignore', 'inherit', 'inherit'] });
  const exited = once(probe, 'exit');

  let [socket] = await connected;
  assert.equal(socket.handshake.auth.token, 'abc');
  socket.emit('welcome', { token: 'abc' });
  let [hello] = await once(socket, 'hello');
  assert.deepEqual(hello, { n: 1, token: 'abc' });

  socket.emit('binary', Buffer.from([1, 2, 3]));
  const [binary] = await once(socket, 'binary-ok');
  assert.equal(binary.size, 3);

  const answer = await socket.timeout(5000).emitWithAck('ask', 41);
  assert.equal(answer, 42);

  socket.on('question', (value, ack) => ack(value * 6));
  socket.emit('question-now', {});
  const [got] = await once(socket, 'answer-got');
  assert.equal(got.value, 42);

  // Several heartbeats pass; the server would drop a client that did not answer its pings.
  const lost = once(socket, 'disconnect');
  await pongs(socket, 5);
  assert.equal(socket.connected, true);

  // The server goes away and comes back on the same port.
  await new Promise((resolve) => first.io.close(resolve));
  await lost;
  const second = await startServer(first.port);
  [socket] = await once(second.io, 'connection');
  assert.equal(socket.handshake.auth.token, 'abc');
  socket.emit('welcome', { token: 'abc' });
  [hello] = await once(socket, 'hello');
  assert.deepEqual(hello, { n: 2, token: 'abc' });

  const disconnected = once(socket, 'disconnect');
  socket.emit('bye', {});
  const [reason] = await disconnected;
  assert.equal(reason, 'client namespace disconnect');
  const [code] = await exited;
  assert.equal(code, 0);
  second.io.close();
  console.log('our client passed the official server conversation');
  process.exit(0);
})().catch((error) => {
  console.error(error);
  if (probe) probe.kill('SIGKILL');
  process.exit(1);
});
