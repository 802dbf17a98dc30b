#!/usr/bin/env python3
# model-mirror.py FOLDER ADDRESS MODE [CERTIFICATE KEY]
#
# Serves the files of FOLDER on a free port of ADDRESS (127.0.0.1 or ::1) and
# names the port in its first line ("port N"). MODE:
#   plain  http
#   tls    https with CERTIFICATE and KEY (PEM files)
#   proxy  a web proxy in http: a CONNECT to any host is answered by this
#          mirror itself, in https with CERTIFICATE and KEY; each target is
#          written as a line "CONNECT host:port". Other requests are served
#          as by plain.
import http.server
import socket
import socketserver
import ssl
import sys

folder, address, mode = sys.argv[1], sys.argv[2], sys.argv[3]
context = None
if mode in ("tls", "proxy"):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_CONNECT(self):
        if mode != "proxy":
            self.send_error(405)
            return
        print("CONNECT " + self.path, flush=True)
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        # The tunnel's far end is this mirror: the client's TLS handshake and
        # its requests are answered here.
        self.connection = context.wrap_socket(self.connection, server_side=True)
        self.rfile = self.connection.makefile("rb", self.rbufsize)
        self.wfile = socketserver._SocketWriter(self.connection)
        self.close_connection = False

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    address_family = socket.AF_INET6 if ":" in address else socket.AF_INET


server = Server((address, 0), Handler)
if mode == "tls":
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("port %d" % server.server_address[1], flush=True)
server.serve_forever()
