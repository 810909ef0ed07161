#!/usr/bin/env python3
"""Serves the browser bundle (build/web/) for scripts/web.

    scripts/web_server.py DIR --port N [--host ADDR]

Every file goes out with "Cache-Control: no-cache" (the service worker keeps its own copy)
and the right type; a file with a gzip copy beside it (NAME.gz, written by the build) goes
out as that copy to a browser that takes gzip. A busy or bad port or address is one line on
stderr and exit status 1.
"""
import argparse
import errno
import http.server
import os
import socket
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ttf': 'font/ttf',
    '.otf': 'font/otf',
}


def handler_for(root):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def guess_type(self, path):
            return TYPES.get(os.path.splitext(path)[1].lower()) or super().guess_type(path)

        def end_headers(self):
            self.send_header('Cache-Control', 'no-cache')
            super().end_headers()

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, 'index.html')
            accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
            packed = path + '.gz'
            if not accepts or not os.path.isfile(packed) or not os.path.isfile(path):
                return super().send_head()
            try:
                f = open(packed, 'rb')
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f

        def log_message(self, fmt, *args):
            pass  # quiet: the page's own log says what it loads

    return Handler


def addresses_to_open(host, port):
    """The addresses a phone on the same network opens (all of this machine's for 0.0.0.0)."""
    if host not in ('0.0.0.0', '::'):
        return [host]
    found = []
    try:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.connect(('192.0.2.1', 9))  # no packet is sent: this only picks the outgoing interface
        found.append(s.getsockname()[0])
        s.close()
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            a = info[4][0]
            if a not in found and not a.startswith('127.'):
                found.append(a)
    except OSError:
        pass
    return found or ['127.0.0.1']


def main():
    ap = argparse.ArgumentParser(prog='scripts/web_server.py')
    ap.add_argument('dir')
    ap.add_argument('--port', default='8080')
    ap.add_argument('--host', default='127.0.0.1')
    a = ap.parse_args()
    try:
        port = int(a.port)
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        print(f'scripts/web: "{a.port}" is no port (a number from 1 to 65535)', file=sys.stderr)
        return 1
    if not os.path.isfile(os.path.join(a.dir, 'index.html')):
        print(f'scripts/web: no bundle in {a.dir} (run scripts/web --build-only)', file=sys.stderr)
        return 1
    try:
        server = http.server.ThreadingHTTPServer((a.host, port), handler_for(os.path.abspath(a.dir)))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            why = f'port {port} is busy (another server?); choose another with --port N'
        elif e.errno == errno.EACCES:
            why = f'port {port} needs more rights than yours; choose one above 1023 with --port N'
        elif e.errno == errno.EADDRNOTAVAIL:
            why = f'{a.host} is no address of this machine'
        else:
            why = f'cannot serve on {a.host}:{port}: {e.strerror or e}'
        print(f'scripts/web: {why}', file=sys.stderr)
        return 1
    except (socket.gaierror, UnicodeError) as e:
        print(f'scripts/web: "{a.host}" is no address this machine can serve on ({e})', file=sys.stderr)
        return 1
    port = server.server_address[1]
    urls = [f'http://{h}:{port}/' for h in addresses_to_open(a.host, port)]
    line = "Tovik's Tower: open " + ' or '.join(urls)
    if a.host not in ('127.0.0.1', 'localhost', '::1'):
        line += ' on a device of the same network (no offline copy there: browsers keep one only for localhost and https)'
    print(line + ' (Ctrl-C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
