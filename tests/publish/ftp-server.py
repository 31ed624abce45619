#!/usr/bin/python3
# A loopback FTP server for the upload tests: one user with a home folder,
# on a free port that it prints as its first line. With --cert (key and
# certificate in one PEM) it requires explicit TLS (AUTH TLS); without, it
# answers AUTH with 500, as a server of the clear-text kind or an attacker on
# the way would. With --log every command line it receives is written to a
# file as it arrives.
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def handler_class(args):
    base = FTPHandler
    if args.cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if args.log:
                with open(args.log, "a", encoding="utf-8", errors="replace") as log:
                    log.write(line + "\n")
            return super().pre_process_command(line, cmd, arg)

    if args.cert:
        from OpenSSL import SSL
        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # Clients may start the data connection's handshake before the
            # transfer command; a channel that is not receiving yet would
            # be taken for a closed one.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler
        context = SSL.Context(SSL.SSLv23_METHOD)
        context.use_certificate_chain_file(args.cert)
        context.use_privatekey_file(args.cert)
        Handler.ssl_context = context
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    return Handler


def main():
    logging.basicConfig(level=logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--cert")
    parser.add_argument("--log")
    args = parser.parse_args()
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    handler = handler_class(args)
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
