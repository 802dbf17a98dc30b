// A minimal Server-Sent-Events broadcaster in Node.js, used as the reference
// for bench/AudienceBroadcastBench: the same event-stream head, one frame of the
// latest snapshot on connect, and one frame per published snapshot written to
// every stream (framed once). Listens on 127.0.0.1 only, on one socket with
// the listen backlog the server under test has in all (16384 unless given;
// the system caps both at net.core.somaxconn).
//   node sse-broadcaster.js PORT [BACKLOG]
// stdin, one command per line:  "P <json>" publish, "S" print stats.
'use strict';
const http = require('http');
const readline = require('readline');

const port = Number(process.argv[2]);
const backlog = Number(process.argv[3] || 16384);
const streams = new Set();
let latest = Buffer.from('{}');
const frame = (json) => Buffer.concat([Buffer.from('data: '), json, Buffer.from('\n\n')]);
const head = 'HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n' +
  'Cache-Control: no-cache, no-store, no-transform\r\nX-Accel-Buffering: no\r\n' +
  'Connection: keep-alive\r\nAccess-Control-Allow-Origin: *\r\n\r\nretry: 2000\n\n';

const server = http.createServer((req, res) => {
  if (req.url.startsWith('/events')) {
    const socket = res.socket;
    socket.setNoDelay(true);
    // Raw head, like the server under test, so both send the same bytes.
    socket.write(Buffer.concat([Buffer.from(head), frame(latest)]));
    streams.add(socket);
    socket.on('close', () => streams.delete(socket));
    socket.on('error', () => streams.delete(socket));
    return;
  }
  const body = req.url === '/state.json' ? latest : Buffer.from('not found');
  res.writeHead(req.url === '/state.json' ? 200 : 404,
    { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': body.length, Connection: 'close' });
  res.end(body);
});
server.keepAliveTimeout = 0;
server.listen({ port, host: '127.0.0.1', backlog }, () => process.stdout.write('ready\n'));

const rl = readline.createInterface({ input: process.stdin });
rl.on('line', (line) => {
  if (line.startsWith('P ')) {
    latest = Buffer.from(line.slice(2));
    const bytes = frame(latest);
    for (const s of streams) s.write(bytes);
  } else if (line === 'S') {
    const cpu = process.cpuUsage();
    process.stdout.write(`${cpu.user + cpu.system} ${process.memoryUsage().rss} ${streams.size}\n`);
  }
});
rl.on('close', () => process.exit(0));
