#!/usr/bin/python3
# A loopback FTP server for the tests: serves one folder read-only to one user on 127.0.0.1 at a free
# port, which it prints as its first line on standard output. With --cert and --key it requires
# explicit TLS (AUTH TLS) on the control and the data connections; with --write-limit (without TLS)
# downloads go at that many bytes a second.
import argparse
import logging
import os
import shutil
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password-file", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--parent-pid", type=int, default=0)
    p.add_argument("--write-limit", type=int, default=0)
    a = p.parse_args()

    with open(a.password_file, encoding="utf-8") as f:
        password = f.read().strip()
    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, password, a.root, perm="elr")

    handler = FTPHandler
    if a.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # A client may start a data connection's TLS handshake before it sends the transfer
            # command; the stock handler takes that early data for a closed connection.
            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = DataHandler
        handler.certfile = a.cert
        handler.keyfile = a.key
        handler.tls_control_required = True
        handler.tls_data_required = True
    elif a.write_limit:
        from pyftpdlib.handlers import ThrottledDTPHandler

        # Downloads trickle at this many bytes a second (a slow server).
        class SlowDataHandler(ThrottledDTPHandler):
            write_limit = a.write_limit

        handler.dtp_handler = SlowDataHandler
    handler.authorizer = authorizer
    handler.banner = "Testserver klar."
    handler.permit_foreign_addresses = False
    handler.auth_failed_timeout = 0

    logging.basicConfig(stream=sys.stderr, level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print(server.address[1], flush=True)

    # A test that ends without stopping the server (killed, crashed) leaves it an orphan: it goes too,
    # with its temporary folder (the one this script was copied into).
    def watch_parent():
        while not a.parent_pid or os.getppid() == a.parent_pid:
            time.sleep(0.3)
        shutil.rmtree(os.path.dirname(os.path.abspath(__file__)), ignore_errors=True)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
