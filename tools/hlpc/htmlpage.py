"""Writes the help as one self-contained HTML page, for systems without a WinHelp viewer.

Every topic becomes a section whose id is its context name, in the source's order (the
Contents topic first), with the same text; jumps become links within the page. Every
other topic starts with a link "Contents" to the first, as the viewer's Contents button
leads there. Long lines, fixed-width ones too, wrap at the window's edge.
"""

from html import escape

STYLE = """
body { font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; max-width: 46em; margin: 1em auto; padding: 0 1em;
       word-wrap: break-word; overflow-wrap: break-word; }
section { border-bottom: 1px solid #c0c0c0; padding-bottom: 1em; }
nav { margin-top: 1em; font-size: 9pt; }
h1 { font-size: 14pt; color: #175fb5; }
h2 { font-size: 11pt; }
pre { font-family: "Courier New", monospace; background: #f4f4f4; padding: 0.5em; white-space: pre-wrap; }
"""


def _spans(spans):
    parts = []
    for span in spans:
        text = escape(span.text, quote=False)
        parts.append(f'<a href="#{escape(span.target)}">{text}</a>' if span.target else text)
    return "".join(parts)


def _paragraphs(paragraphs):
    lines = []
    in_list = False
    for paragraph in paragraphs:
        if in_list and paragraph.style != "bullet":
            lines.append("</ul>")
            in_list = False
        if paragraph.style == "title":
            lines.append(f"<h1>{_spans(paragraph.lines[0])}</h1>")
        elif paragraph.style == "heading":
            lines.append(f"<h2>{_spans(paragraph.lines[0])}</h2>")
        elif paragraph.style == "bullet":
            if not in_list:
                lines.append("<ul>")
                in_list = True
            lines.append(f"<li>{_spans(paragraph.lines[0])}</li>")
        elif paragraph.style == "literal":
            lines.append("<pre>" + "\n".join(_spans(spans) for spans in paragraph.lines) + "</pre>")
        else:
            lines.append(f"<p>{_spans(paragraph.lines[0])}</p>")
    if in_list:
        lines.append("</ul>")
    return lines


def build_html_page(source):
    """The page as text; it is written in UTF-8, which its head declares."""
    lines = [
        "<!DOCTYPE html>",
        '<html lang="en">',
        "<head>",
        '<meta charset="utf-8">',
        f"<title>{escape(source.title, quote=False)}</title>",
        f"<style>{STYLE}</style>",
        "</head>",
        "<body>",
    ]
    contents = source.topics[0].name
    for topic in source.topics:
        lines.append(f'<section id="{escape(topic.name)}">')
        if topic.name != contents:
            lines.append(f'<nav><a href="#{escape(contents)}">Contents</a></nav>')
        lines.extend(_paragraphs(topic.paragraphs))
        lines.append("</section>")
    lines.extend(["</body>", "</html>", ""])
    return "\n".join(lines)
