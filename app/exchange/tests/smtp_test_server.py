#!/usr/bin/python3
"""Debian's aiosmtpd on 127.0.0.1 for the e-mail tests, and the checks of what it received.

  serve --out DIR [--user U --password P] [--tls CERT KEY] [--refuse-recipient ADDRESS]
      Listens on a free loopback port, prints the port, and stores every message as
      DIR/N.eml with DIR/N.json (envelope, HELO name, TLS, login). Stops by itself
      after --lifetime seconds.
  inspect FILE.eml
      Prints the message as JSON: headers, body, and each attachment decoded
      (size, SHA-256, the entries of a ZIP archive and whether they test good).
  extract FILE.eml DIR
      Writes each attachment of the message into DIR under its own file name
      (sent in Windows-1252), decoded by Python's email module, and prints the
      file names as JSON.
  makezip OUT ENTRY...
      Writes a ZIP archive whose entries hold a few lines naming themselves.
"""
import argparse
import asyncio
import email
import email.header
import email.policy
import email.utils
import hashlib
import io
import json
import os
import re
import socket
import ssl
import sys
import zipfile


def serve(args):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if args.refuse_recipient and address == args.refuse_recipient:
                return "550 5.1.1 Recipient address rejected"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            number = len([n for n in os.listdir(args.out) if n.endswith(".eml")]) + 1
            base = os.path.join(args.out, str(number))
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content)
            login = session.auth_data.login.decode("latin-1") if isinstance(session.auth_data, LoginPassword) else None
            with open(base + ".json", "w") as f:
                json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                           "helo": session.host_name, "tls": session.ssl is not None,
                           "authenticated": bool(session.authenticated), "login": login}, f)
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode("latin-1")
              and auth_data.password == args.password.encode("latin-1"))
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    tls_context = None
    if args.tls:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.tls[0], args.tls[1])

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    def factory():
        return SMTP(Handler(), hostname="mail.test", decode_data=False,
                    authenticator=authenticator if args.user else None,
                    auth_require_tls=tls_context is not None,
                    tls_context=tls_context)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, sock=listener))
    print(listener.getsockname()[1], flush=True)
    loop.call_later(args.lifetime, loop.stop)
    try:
        loop.run_forever()
    finally:
        server.close()


def decoded(text):
    return str(email.header.make_header(email.header.decode_header(text))) if text else text


def inspect(args):
    with open(args.file, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.compat32)
    date = message["Date"]
    parsed_date = email.utils.parsedate_to_datetime(date) if date else None
    result = {
        "date": date,
        "date_iso": parsed_date.isoformat() if parsed_date else None,
        "from": message["From"], "to": message["To"], "subject": message["Subject"],
        "from_parsed": email.utils.parseaddr(message["From"] or ""),
        # The texts as a mail reader shows them, encoded words decoded.
        "subject_text": decoded(message["Subject"]),
        "from_name_text": decoded(email.utils.parseaddr(message["From"] or "")[0]),
        "to_name_text": decoded(email.utils.parseaddr(message["To"] or "")[0]),
        "to_parsed": email.utils.parseaddr(message["To"] or ""),
        "multipart": message.is_multipart(), "defects": [str(d) for d in message.defects],
        "body": None, "attachments": [],
    }
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_type() == "text/plain" and part.get_filename() is None:
            result["body"] = part.get_payload(decode=True).decode("cp1252")
            continue
        data = part.get_payload(decode=True)
        attachment = {"filename": part.get_filename(), "content_type": part.get_content_type(),
                      "disposition": part.get_content_disposition(), "size": len(data),
                      "sha256": hashlib.sha256(data).hexdigest(),
                      "defects": [str(d) for d in part.defects], "zip_entries": None, "zip_ok": None}
        if zipfile.is_zipfile(io.BytesIO(data)):
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                attachment["zip_entries"] = archive.namelist()
                attachment["zip_ok"] = archive.testzip() is None
        result["attachments"].append(attachment)
    json.dump(result, sys.stdout)


def extract(args):
    with open(args.file, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.compat32)
    names = []
    for part in message.walk():
        disposition = "".join(v for k, v in part.raw_items() if k.lower() == "content-disposition")
        found = re.search(r'filename="((?:[^"\\]|\\.)*)"', disposition)
        if part.is_multipart() or not (found or "filename*=" in disposition):
            continue
        if found:
            # A plain name: the raw header keeps its bytes as surrogates.
            raw = re.sub(r"\\(.)", r"\1", found.group(1))
            name = os.path.basename(raw.encode("ascii", "surrogateescape").decode("cp1252"))
        else:
            # A name beyond ASCII comes in the encoded parameter form.
            name = os.path.basename(part.get_filename())
        with open(os.path.join(args.dir, name), "wb") as out:
            out.write(part.get_payload(decode=True))
        names.append(name)
    json.dump(names, sys.stdout)


def makezip(args):
    with zipfile.ZipFile(args.out, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in args.entries:
            archive.writestr(entry, ("%s\r\n" % entry) * 50)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    s = commands.add_parser("serve")
    s.add_argument("--out", required=True)
    s.add_argument("--user")
    s.add_argument("--password", default="")
    s.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    s.add_argument("--refuse-recipient")
    s.add_argument("--lifetime", type=float, default=120.0)
    s.set_defaults(run=serve)
    i = commands.add_parser("inspect")
    i.add_argument("file")
    i.set_defaults(run=inspect)
    e = commands.add_parser("extract")
    e.add_argument("file")
    e.add_argument("dir")
    e.set_defaults(run=extract)
    z = commands.add_parser("makezip")
    z.add_argument("out")
    z.add_argument("entries", nargs="+")
    z.set_defaults(run=makezip)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
