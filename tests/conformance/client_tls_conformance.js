// Our client over wss:// against the official Socket.IO 4.8 server behind TLS: the server's
// certificate (made here for "localhost") is refused until the probe is told to trust it, then
// verified, and the client names the host in SNI.
// Usage: node client_tls_conformance.js PATH_TO_HOLDEM_REALTIME_PROBE
'use strict';

const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { Server } = require(path.join(__dirname, 'node_modules', 'socket.io'));

let probe = null;
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'holdem-tls-'));
function finish(code) {
  if (probe && probe.exitCode === null) probe.kill('SIGKILL');
  fs.rmSync(dir, { recursive: true, force: true });
  process.exit(code);
}
setTimeout(() => { console.error('TLS conformance timed out'); finish(2); }, 40000).unref();

function once(emitter, event) {
  return new Promise((resolve) => emitter.once(event, (...args) => resolve(args)));
}

(async () => {
  const key = path.join(dir, 'key.pem');
  const cert = path.join(dir, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '1',
    '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost'], { stdio: 'ignore' });

  const httpsServer = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) });
  const serverNames = [];
  httpsServer.on('secureConnection', (socket) => serverNames.push(socket.servername));
  const io = new Server(httpsServer, { transports: ['websocket'] });
  await new Promise((resolve) => httpsServer.listen(0, '127.0.0.1', resolve));
  const { port } = httpsServer.address();

  const url = `wss://localhost:${port}/socket.io/?EIO=4&transport=websocket`;
  let sessions = 0;
  io.on('connection', () => { sessions += 1; });

  // Without the CA file the certificate is unknown: the client aborts the TLS handshake.
  const refused = once(httpsServer, 'tlsClientError');
  const untrusted = spawn(process.argv[2], [url], { stdio: ['ignore', 'ignore', 'ignore'] });
  const [tlsError] = await refused;
  assert.match(String(tlsError), /unknown ca|certificate/i);
  untrusted.kill('SIGKILL');
  assert.equal(sessions, 0);
  serverNames.length = 0;

  const connected = once(io, 'connection');
  probe = spawn(process.argv[2], [url, cert], { stdio: ['ignore', 'inherit', 'inherit'] });
  const exited = once(probe, 'exit');

  const [socket] = await connected;
  assert.deepEqual(serverNames, ['localhost']);
  socket.emit('welcome', { token: 'abc' });
  const [hello] = await once(socket, 'hello');
  assert.deepEqual(hello, { n: 1, token: 'abc' });
  socket.emit('bye', {});
  const [code] = await exited;
  assert.equal(code, 0);
  io.close();
  console.log('our client passed the official server conversation over TLS');
  finish(0);
})().catch((error) => { console.error(error); finish(1); });
