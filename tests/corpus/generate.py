#!/usr/bin/env python3
"""Writes the bad-input corpus: settings and setup files as machines produce
them or as they break. Run it again after changing a case; the files are kept
in the repository so that every run tests the same bytes."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SETTINGS = """<Zorvan>
  <Settings>
    <Nick>old</Nick>
    <Description>old</Description>
    <DownloadDirectory>old</DownloadDirectory>
    <Server>0.0.0.0</Server>
    <LanguageFile>old</LanguageFile>
    <Port>4662</Port>
  </Settings>
  <Share>
    <Directory Virtual="Music">C:\\Музыка\\</Directory>
  </Share>
</Zorvan>
"""
DECL = '<?xml version="1.0" encoding="{}"?>\n'


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    # Settings files (Zorvan.xml).
    write("empty.xml", b"")
    write("bom-only.xml", b"\xef\xbb\xbf")
    write("utf8-bom.xml", b"\xef\xbb\xbf" + (DECL.format("UTF-8") + SETTINGS).encode())
    write("utf8-no-bom.xml", (DECL.format("UTF-8") + SETTINGS).encode())
    write("no-declaration.xml", SETTINGS.encode())
    write("utf16le.xml", b"\xff\xfe" + (DECL.format("UTF-16") + SETTINGS).encode("utf-16-le"))
    write("utf16be.xml", b"\xfe\xff" + (DECL.format("UTF-16") + SETTINGS).encode("utf-16-be"))
    write("windows-1251.xml", (DECL.format("windows-1251") + SETTINGS).encode("cp1251"))
    write("iso-8859-1.xml",
          (DECL.format("ISO-8859-1") + SETTINGS.replace("C:\\Музыка\\", "C:\\Musique été\\"))
          .encode("latin-1"))
    write("crlf.xml", (DECL.format("UTF-8") + SETTINGS).replace("\n", "\r\n").encode())
    mixed = (DECL.format("UTF-8") + SETTINGS).split("\n")
    write("mixed-line-ends.xml",
          "".join(line + ("\r\n" if i % 2 else "\n") for i, line in enumerate(mixed[:-1])).encode())
    write("comments-and-pis.xml",
          (DECL.format("UTF-8") + "<!-- written by the client -->\n<?client version 1.2?>\n" +
           SETTINGS.replace("<Share>", "<!-- shared -->\n  <Share>") +
           "<!-- end -->\n<?after root?>\n").encode())
    write("cdata.xml",
          (DECL.format("UTF-8") +
           SETTINGS.replace("<Port>4662</Port>", "<Port><![CDATA[4662 <tcp> & udp]]></Port>")
           .replace("<DownloadDirectory>old", "<DownloadDirectory><![CDATA[C:\\old & new]]>"))
          .encode())
    write("two-settings.xml",
          SETTINGS.replace("</Zorvan>", "  <Settings>\n    <Nick>second</Nick>\n  </Settings>\n"
                                        "</Zorvan>").encode())
    write("settings-too-deep.xml",
          SETTINGS.replace("<Settings>", "<Client>\n  <Settings>")
          .replace("</Settings>", "</Settings>\n  </Client>").encode())
    write("root-only.xml", b"<Zorvan/>\n")
    write("doctype-external-entity.xml",
          b'<?xml version="1.0"?>\n<!DOCTYPE Zorvan [<!ENTITY secret SYSTEM "secret.txt">]>\n' +
          SETTINGS.replace("<Nick>old</Nick>", "<Nick>&secret;</Nick>").encode())
    bomb = '<?xml version="1.0"?>\n<!DOCTYPE Zorvan [<!ENTITY a0 "lol">'
    for i in range(1, 10):
        bomb += '<!ENTITY a%d "%s">' % (i, ("&a%d;" % (i - 1)) * 10)
    write("entity-bomb.xml", (bomb + "]>\n<Zorvan><Settings><Nick>&a9;</Nick></Settings></Zorvan>\n")
          .encode())
    write("deep-nesting.xml", ("<Zorvan><Settings/>" + "<a>" * 5000 + "</a>" * 5000 + "</Zorvan>")
          .encode())
    full = (DECL.format("UTF-8") + SETTINGS).encode()
    write("truncated.xml", full[: len(full) * 2 // 3])
    write("zero-filled-tail.xml", full[: len(full) // 2] + b"\0" * 512)
    write("invalid-utf8.xml", (DECL.format("UTF-8") + SETTINGS).encode()
          .replace(b"C:\\\xd0\x9c", b"C:\\\xd0\xd0"))
    write("binary-garbage.xml", bytes((i * 7919 + 13) % 256 for i in range(4096)))

    # Setup files (tavik.xml).
    setup = ("<tavik>\n  <Interface>\n    <Caption>Установка Zorvan</Caption>\n  </Interface>\n"
             "</tavik>\n")
    write("setup-utf16le.xml", b"\xff\xfe" + (DECL.format("UTF-16") + setup).encode("utf-16-le"))
    write("setup-windows-1251.xml", (DECL.format("windows-1251") + setup).encode("cp1251"))
    write("setup-crlf-bom.xml",
          b"\xef\xbb\xbf" + (DECL.format("UTF-8") + setup).replace("\n", "\r\n").encode())
    write("setup-doctype.xml", ('<!DOCTYPE tavik [<!ENTITY c "Установка Zorvan">]>\n' +
                                setup.replace("Установка Zorvan", "&c;")).encode())
    write("setup-truncated.xml", setup.encode()[:40])
    write("setup-empty.xml", b"")
    write("setup-garbage.xml", bytes((i * 104729 + 7) % 256 for i in range(1024)))


if __name__ == "__main__":
    main()
