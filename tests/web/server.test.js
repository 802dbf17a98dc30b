'use strict';
// The program that runs the audience server for the page tests and benches
// picks its own port, which must be free on both loopback addresses the
// server listens on: a port that is free on 127.0.0.1 but held on ::1 (by
// another server, or as the local port of an outgoing connection) is given
// up for another, and the program answers instead of retrying that port for
// ever.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

// Run in a network namespace of its own, whose system hands out local ports
// from 45000 to 45009 alone (to a listener the odd ones first), while another
// program listens on [::1] on each odd one.
const SCRIPT = `
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
execFileSync('ip', ['link', 'set', 'lo', 'up']);
fs.writeFileSync('/proc/sys/net/ipv4/ip_local_port_range', '45000 45009');
const { startServer } = require(${JSON.stringify(path.join(__dirname, 'support.js'))});
const odd = [45001, 45003, 45005, 45007, 45009];
const holders = odd.map(() => net.createServer());
Promise.all(holders.map((h, i) => new Promise((resolve) => h.listen(odd[i], '::1', resolve)))).then(async () => {
  let server = null;
  try {
    server = await startServer();
    const reply = await fetch(server.origin + '/watch');
    console.log(JSON.stringify({ port: server.port, status: reply.status }));
  } catch (error) {
    console.log(JSON.stringify({ error: String(error) }));
  } finally {
    if (server) await server.close();
    for (const h of holders) h.close();
  }
});
`;

test('a port held on ::1 alone is given up for one free on both loopback addresses', (t) => {
  const run = spawnSync('unshare', ['-n', process.execPath, '-e', SCRIPT], { encoding: 'utf8', timeout: 120000 });
  if (run.status !== 0 && /unshare/.test(run.stderr) && /not permitted|denied/i.test(run.stderr)) {
    t.skip('making a network namespace is not permitted here');
    return;
  }
  assert.equal(run.status, 0, run.stderr);
  const lines = run.stdout.trim().split('\n');
  const result = JSON.parse(lines[lines.length - 1]);
  assert.equal(result.error, undefined);
  assert.ok(result.port >= 45000 && result.port <= 45009 && result.port % 2 === 0, `port ${result.port}`);
  assert.equal(result.status, 200);
});
