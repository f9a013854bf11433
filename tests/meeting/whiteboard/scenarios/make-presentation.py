#!/usr/bin/env python3
"""Writes the animated presentation the launched page check converts: "steps.pptx", two
slides of 720 x 540 points. Slide 1 holds a dark blue block on the left and a red block on
the right that enters on the first click; slide 2 a green block. The deck is written as
flat XML and stored as PowerPoint by the office suite (a profile of its own under the
output folder).

  make-presentation.py FOLDER
"""
import os
import subprocess
import sys

out = os.path.abspath(sys.argv[1])
os.makedirs(out, exist_ok=True)

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
      'xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0" '
      'xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0" office:version="1.3"')


def rect(ident, style, x, y, w, h):
    return (f'<draw:rect draw:style-name="{style}" xml:id="{ident}" draw:id="{ident}" '
            f'svg:x="{x}pt" svg:y="{y}pt" svg:width="{w}pt" svg:height="{h}pt"/>')


def entrance_on_click(ident):
    node = ('<anim:par smil:begin="0s" smil:fill="hold" presentation:node-type="on-click" '
            'presentation:preset-class="entrance" presentation:preset-id="ooo-entrance-appear">'
            f'<anim:set smil:begin="0s" smil:dur="0.001s" smil:fill="hold" smil:targetElement="{ident}" '
            'smil:attributeName="visibility" smil:to="visible"/></anim:par>')
    return ('<anim:par presentation:node-type="timing-root"><anim:seq presentation:node-type="main-sequence">'
            f'<anim:par smil:begin="next"><anim:par smil:begin="0s">{node}</anim:par></anim:par>'
            '</anim:seq></anim:par>')


slides = (
    '<draw:page draw:name="slide1" draw:master-page-name="M" draw:style-name="dp">'
    + rect("blue", "cBlue", 60, 170, 220, 200) + rect("red", "cRed", 440, 170, 220, 200)
    + entrance_on_click("red") + '</draw:page>'
    '<draw:page draw:name="slide2" draw:master-page-name="M" draw:style-name="dp">'
    + rect("green", "cGreen", 250, 170, 220, 200) + '</draw:page>')

styles = ''.join(
    f'<style:style style:name="{name}" style:family="graphic"><style:graphic-properties '
    f'draw:fill="solid" draw:fill-color="{colour}" draw:stroke="none"/></style:style>'
    for name, colour in (("cBlue", "#102060"), ("cRed", "#d01010"), ("cGreen", "#10a020")))

xml = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document {NS} office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:automatic-styles>
 <style:page-layout style:name="PM"><style:page-layout-properties fo:page-width="720pt" fo:page-height="540pt" fo:margin-top="0" fo:margin-bottom="0" fo:margin-left="0" fo:margin-right="0" style:print-orientation="landscape"/></style:page-layout>
 <style:style style:name="dp" style:family="drawing-page"><style:drawing-page-properties presentation:visibility="visible" draw:fill="solid" draw:fill-color="#ffffff"/></style:style>
 {styles}
</office:automatic-styles>
<office:master-styles><style:master-page style:name="M" style:page-layout-name="PM"/></office:master-styles>
<office:body><office:presentation>{slides}</office:presentation></office:body></office:document>
'''

flat = os.path.join(out, "steps.fodp")
with open(flat, "w") as f:
    f.write(xml)
profile = os.path.join(out, "office-profile")
subprocess.run(["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{profile}",
                "--convert-to", "pptx:Impress MS PowerPoint 2007 XML", "--outdir", out, flat],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
os.remove(flat)
if not os.path.isfile(os.path.join(out, "steps.pptx")):
    sys.exit("steps.pptx was not written")
