#!/usr/bin/env python3
"""A storage server on 127.0.0.1 that misbehaves on purpose, one way per run (--mode).

It speaks just enough of each storage protocol (S3, Azure Blob, Google Cloud Storage with its
token endpoint, Backblaze B2, OpenStack Swift with a v1 sign-in) for a client to reach the
request the mode is about:

  good         a storage that answers everything well, the listings in one page
  repeat       listing pages that hand back the same continuation token / marker every time
  endless      listing pages without end, each with a new token
  huge         a body of 1 GiB without a length, generated as it is sent
  announced    a body of 1 GiB with its length announced, generated as it is sent
  garbage      a body that is neither XML nor JSON, labelled as the protocol's type
  wrongtype    an HTML page where the protocol's answer belongs
  redirect     a redirect to the very same address, for ever
  silent       accepts the connection and the request, and never answers
  reset        starts a body of 1 MB and resets the connection after 1 KB
  short        the whole of a well-formed answer, announced as 1 KB longer than it is, and then
               a clean close: an answer that looks complete but is not
  drip         starts a body of 1 MB and sends a byte each tenth of a second: far more often
               than any silence the programs wait out, far too slowly to ever end
  oversize     a good product feed whose build announces 3 GiB, sends 64 KiB and then nothing
  tls-name     a valid answer over TLS with a certificate for another name
  tls-expired  a valid answer over TLS with a certificate that expired
  tls-private  a valid answer over TLS with a certificate issued by a private root

The listing modes (good, repeat, endless) and the TLS modes answer every other request well;
every other mode answers every request its way, the sign-in of a storage too. The TLS
certificates are made with openssl when the server starts, issued by a root of their own (the
private root of tls-private is another one): a client that trusts the first root sees only the
fault the mode is about.

The first line on standard output is "PORT <port> ROOT <path>", the path of the trusted root's
PEM in the TLS modes and "-" in the others. The server ends when its standard input closes, so it
never outlives the test that started it.
"""

import argparse
import http.server
import json
import os
import select
import shutil
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

GIB = 1024 * 1024 * 1024
CHUNK = 64 * 1024
LISTING_MODES = {"good", "repeat", "endless"}
TLS_MODES = {"tls-name", "tls-expired", "tls-private"}
EC_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"]


def openssl(*words):
    subprocess.run(["openssl", *words], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_root(folder, name):
    key = os.path.join(folder, name + ".key")
    pem = os.path.join(folder, name + ".pem")
    openssl("req", "-x509", *EC_KEY, "-nodes", "-keyout", key, "-out", pem, "-days", "2",
            "-subj", "/CN=" + name + " test root", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, pem


def make_leaf(folder, root, names, expired):
    """A server certificate for names (subjectAltName entries) issued by root; its chain PEM and key."""
    key = os.path.join(folder, "leaf.key")
    csr = os.path.join(folder, "leaf.csr")
    pem = os.path.join(folder, "leaf.pem")
    openssl("req", *EC_KEY, "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=hostile",
            "-addext", "subjectAltName=" + names)
    config = os.path.join(folder, "ca.cnf")
    with open(config, "w") as out:
        out.write("[ca]\ndefault_ca=local\n[local]\ndir=%s\ndatabase=%s/index.txt\nnew_certs_dir=%s\n"
                  "serial=%s/serial\ndefault_md=sha256\npolicy=anything\ncopy_extensions=copy\n"
                  "unique_subject=no\ndefault_days=2\n[anything]\ncommonName=supplied\n"
                  % (folder, folder, folder, folder))
    open(os.path.join(folder, "index.txt"), "w").close()
    with open(os.path.join(folder, "serial"), "w") as out:
        out.write("1000\n")
    dates = ["-startdate", "20200101000000Z", "-enddate", "20200201000000Z"] if expired else []
    openssl("ca", "-batch", "-notext", "-config", config, "-cert", root[1], "-keyfile", root[0], "-in", csr,
            "-out", pem, *dates)
    chain = os.path.join(folder, "chain.pem")
    with open(chain, "w") as out:
        out.write(open(pem).read() + open(root[1]).read())
    return chain, key


def certificates(folder, mode):
    """The trusted root's PEM ("-" for plain HTTP), and the TLS context of the mode (None then)."""
    if mode not in TLS_MODES:
        return "-", None
    trusted = make_root(folder, "trusted")
    issuer = make_root(folder, "private") if mode == "tls-private" else trusted
    names = "DNS:other.example" if mode == "tls-name" else "IP:127.0.0.1,DNS:localhost"
    chain, key = make_leaf(folder, issuer, names, mode == "tls-expired")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(chain, key)
    return trusted[1], context


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = ""
    base = ""

    def log_message(self, *_):
        pass

    def do_GET(self):
        self.serve()

    def do_POST(self):
        self.serve()

    def do_HEAD(self):
        self.serve()

    def do_PUT(self):
        self.serve()

    def serve(self):
        length = int(self.headers.get("Content-Length") or 0)
        while length > 0:
            got = self.rfile.read(min(length, CHUNK))
            if not got:
                return
            length -= len(got)
        try:
            self.answer()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True

    def answer(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        body, content_type = self.protocol_answer(url.path, query)
        if self.mode in LISTING_MODES or self.mode in TLS_MODES:
            self.send(200, body, content_type)
        elif self.mode == "huge":
            self.stream(content_type, announced=False)
        elif self.mode == "announced":
            self.stream(content_type, announced=True)
        elif self.mode == "garbage":
            self.send(200, b"<<< this is &&& neither {[ xml nor json ]}\x00\xff", content_type)
        elif self.mode == "wrongtype":
            self.send(200, b"<html><body><h1>Welcome to the portal</h1></body></html>", "text/html")
        elif self.mode == "redirect":
            self.send(302, b"", "text/plain", [("Location", self.base + self.path)])
        elif self.mode == "silent":
            self.wait_for_close()
        elif self.mode == "reset":
            self.reset()
        elif self.mode == "short":
            self.short(body, content_type)
        elif self.mode == "drip":
            self.drip()
        elif self.mode == "oversize":
            self.oversize(url.path)

    def protocol_answer(self, path, query):
        """What a well-behaved server would answer: (body, content type)."""
        if path.endswith("/token"):
            token = {"access_token": "ya29.token", "refresh_token": "1//refresh", "expires_in": 3600,
                     "token_type": "Bearer"}
            return json.dumps(token).encode(), "application/json"
        if path.endswith("b2_authorize_account"):
            return json.dumps({"accountId": "acc", "authorizationToken": "tok",
                                       "apiInfo": {"storageApi": {"apiUrl": self.base}}}).encode(), \
                "application/json"
        if path.startswith("/auth/"):
            return b"", "text/plain"
        if path.endswith("b2_list_buckets"):
            return json.dumps({"buckets": [{"bucketName": "photos", "bucketId": "id1"}]}).encode(), \
                "application/json"
        if path.startswith("/storage/v1/b"):
            token = self.next_token(query.get("pageToken"))
            return json.dumps({"items": [{"name": "photos"}], "nextPageToken": token}).encode(), \
                "application/json"
        if path.startswith("/v1/"):
            # Swift goes on after the marker, the last name of the page before.
            marker = query.get("marker", "")
            if self.mode == "good" and marker:
                return b"[]", "application/json"
            name = "photos" if self.mode != "endless" else "c%08d" % (int(marker[1:] or 0) + 1)
            return json.dumps([{"name": name, "count": 0, "bytes": 0}]).encode(), "application/json"
        if query.get("comp") == "list":
            marker = self.next_token(query.get("marker"))
            return ("<?xml version=\"1.0\"?><EnumerationResults><Containers><Container><Name>box"
                            "</Name></Container></Containers><NextMarker>%s</NextMarker>"
                            "</EnumerationResults>" % marker).encode(), "application/xml"
        token = self.next_token(query.get("continuation-token"))
        return ("<?xml version=\"1.0\"?><ListAllMyBucketsResult><Buckets><Bucket><Name>photos"
                        "</Name></Bucket></Buckets><ContinuationToken>%s</ContinuationToken>"
                        "</ListAllMyBucketsResult>" % token).encode(), "application/xml"

    def next_token(self, given):
        if self.mode == "repeat":
            return "the-same-token"
        if self.mode == "endless":
            return "page-%d" % (int((given or "page-0").split("-")[-1]) + 1)
        return ""

    def send(self, status, body, content_type, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        # Swift answers HEAD without announcing a body.
        self.send_header("Content-Length", "0" if self.command == "HEAD" else str(len(body)))
        if self.path.startswith("/auth/") and (self.mode in LISTING_MODES or self.mode in TLS_MODES):
            self.send_header("X-Auth-Token", "swift-token")
            self.send_header("X-Storage-Url", self.base + "/v1/AUTH_test")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def start_body(self, content_type, length):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()

    def stream(self, content_type, announced):
        self.start_body(content_type, GIB if announced else None)
        self.close_connection = True
        piece = b"<a>" + b"x" * (CHUNK - 7) + b"</a>"
        for _ in range(GIB // CHUNK):
            self.wfile.write(piece)

    def wait_for_close(self):
        self.close_connection = True
        while True:
            readable, _, _ = select.select([self.connection], [], [], 1.0)
            if readable and not self.connection.recv(CHUNK):
                return

    def reset(self):
        self.start_body("application/xml", 1000000)
        self.wfile.write(b"<" * 1024)
        self.wfile.flush()
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.close_connection = True
        self.connection.close()

    def short(self, body, content_type):
        self.start_body(content_type, len(body) + 1024)
        if self.command != "HEAD":
            self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(socket.SHUT_WR)

    def oversize(self, path):
        if path.endswith("/feed.json"):
            feed = {"version": "99.0.0", "downloadUrl": self.base + "/zun-build.bin"}
            self.send(200, json.dumps(feed).encode(), "application/json")
            return
        self.start_body("application/octet-stream", 3 * GIB)
        self.wfile.write(b"b" * CHUNK)
        self.wfile.flush()
        self.wait_for_close()

    def drip(self):
        self.start_body("application/xml", 1000000)
        self.close_connection = True
        while True:
            self.wfile.write(b"<")
            self.wfile.flush()
            time.sleep(0.1)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    context = None

    # The handshake runs on the connection's own thread: a client that refuses the certificate
    # must not hold up the next one.
    def finish_request(self, request, client_address):
        if self.context is not None:
            request.settimeout(30)
            try:
                request = self.context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
            request.settimeout(None)
        super().finish_request(request, client_address)


def end_with_stdin(folder):
    sys.stdin.buffer.read()
    shutil.rmtree(folder, ignore_errors=True)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", required=True)
    mode = parser.parse_args().mode
    folder = tempfile.mkdtemp(prefix="hostile-")
    root, context = certificates(folder, mode)
    server = Server(("127.0.0.1", 0), Handler)
    server.context = context
    port = server.server_address[1]
    Handler.mode = mode
    Handler.base = ("https" if context else "http") + "://127.0.0.1:%d" % port
    threading.Thread(target=end_with_stdin, args=(folder,), daemon=True).start()
    print("PORT %d ROOT %s" % (port, root), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
