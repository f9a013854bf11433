#!/usr/bin/env python3
"""Writes the documents the launched document check imports: a PDF of two pages, a
one-page Word document and a picture, each drawn with large dark shapes."""
import sys
import zipfile
import zlib
import struct
import os

out = sys.argv[1]


def pdf(path, pages):
    objs = []
    kids = []
    for i in range(pages):
        # A dark band whose place differs per page, so a page turn shows.
        y = 600 - 200 * i
        stream = f"0.1 0.1 0.3 rg 60 {y} 475 120 re f".encode()
        objs.append(None)  # page placeholder
        objs.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
    n_pages_obj = 1
    first = 2
    body = []
    for i in range(pages):
        page_no = first + 2 * i
        kids.append(f"{page_no} 0 R")
        body.append((page_no, f"<< /Type /Page /Parent 1 0 R /MediaBox [0 0 595 842] "
                              f"/Contents {page_no + 1} 0 R /Resources << >> >>".encode()))
        body.append((page_no + 1, objs[2 * i + 1]))
    catalog = first + 2 * pages
    body.insert(0, (n_pages_obj, f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {pages} >>".encode()))
    body.append((catalog, b"<< /Type /Catalog /Pages 1 0 R >>"))
    body.sort()
    data = b"%PDF-1.4\n"
    offsets = {}
    for num, content in body:
        offsets[num] = len(data)
        data += b"%d 0 obj\n" % num + content + b"\nendobj\n"
    xref = len(data)
    count = max(offsets) + 1
    data += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for num in range(1, count):
        data += b"%010d 00000 n \n" % offsets[num]
    data += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, catalog, xref)
    open(path, "wb").write(data)


def docx(path, text):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                   f'<w:p><w:r><w:rPr><w:b/><w:sz w:val="96"/></w:rPr><w:t>{text}</w:t></w:r></w:p>'
                   '</w:body></w:document>')


def png(path, w, h):
    rows = b""
    for y in range(h):
        row = b"\x00"
        for x in range(w):
            dark = w // 4 < x < 3 * w // 4 and h // 4 < y < 3 * h // 4
            row += b"\x20\x20\x60" if dark else b"\xf0\xd0\x40"
        rows += row

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)


os.makedirs(out, exist_ok=True)
pdf(os.path.join(out, "plan.pdf"), 2)
docx(os.path.join(out, "notes.docx"), "Meeting notes")
png(os.path.join(out, "sticker.png"), 240, 160)
