// The official Socket.IO 4.8 server with the echo program's handlers, for the load comparison.
// Usage: node echo_node_server.js [PING_INTERVAL_MS PING_TIMEOUT_MS]
// Prints "listening on PORT"; exits when standard input closes.
'use strict';

const http = require('node:http');
const path = require('node:path');
const { Server } = require(path.join(__dirname, 'node_modules', 'socket.io'));

const pingInterval = Number(process.argv[2] || 25000);
const pingTimeout = Number(process.argv[3] || 20000);
const httpServer = http.createServer();
const io = new Server(httpServer, { transports: ['websocket'], pingInterval, pingTimeout });

function handlers(socket) {
  socket.emit('auth', socket.handshake.auth);
  socket.on('message', (...args) => socket.emit('message-back', ...args));
  socket.on('message-with-ack', (...args) => {
    const ack = args.pop();
    if (typeof ack === 'function') ack(...args);
  });
}
io.on('connection', handlers);
io.of('/custom').on('connection', handlers);

httpServer.listen(0, '127.0.0.1', () => console.log(`listening on ${httpServer.address().port}`));
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
