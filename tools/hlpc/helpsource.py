"""Reads the plain-text help source into topics, paragraphs and jumps.

The format is described at the top of help/brimvel.help.txt; errors name the
source line so a writer can fix the text without reading this code.
"""

import re
from dataclasses import dataclass, field

CONTEXT_NAME = re.compile(r"^[A-Za-z0-9_.]+$")
JUMP = re.compile(r"\[\[([^\]|]*)(?:\|([^\]]*))?\]\]")
# Help files are single-byte ANSI text; the viewers read them in this code page.
ENCODING = "cp1252"


class SourceError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


@dataclass
class Span:
    text: str
    target: str = None  # context name of the jump's topic; None for plain text


@dataclass
class Paragraph:
    style: str  # "title", "heading", "text", "bullet" or "literal"
    lines: list  # lists of Spans; only literal paragraphs hold more than one line
    line: int


@dataclass
class Topic:
    name: str
    number: int
    title: str
    line: int
    keywords: list = field(default_factory=list)
    paragraphs: list = field(default_factory=list)


@dataclass
class HelpSource:
    title: str
    topics: list


def parse_file(path):
    with open(path, encoding="utf-8") as stream:
        return parse_text(stream.read(), path)


def parse_text(text, path="<source>"):
    parser = _Parser(path)
    for number, raw in enumerate(text.splitlines(), start=1):
        parser.feed(number, raw.rstrip())
    return parser.finish()


class _Parser:
    def __init__(self, path):
        self.path = path
        self.title = None
        self.topics = []
        self.open = None  # the paragraph that further lines continue

    def fail(self, line, message):
        raise SourceError(self.path, line, message)

    def feed(self, number, line):
        if line.startswith("#"):
            return
        if not line:
            self.open = None
            return
        if line.startswith("title:") and not self.topics:
            self.title = self.checked_text(number, line[len("title:"):].strip())
            return
        if line.startswith("=="):
            self.start_topic(number, line[2:].strip())
            return
        if not self.topics:
            self.fail(number, "text before the first topic ('== name number Title')")
        topic = self.topics[-1]
        if line.startswith("keywords:"):
            if topic.paragraphs:
                self.fail(number, "keywords belong right under the topic line")
            words = [w.strip() for w in line[len("keywords:"):].split(";")]
            topic.keywords.extend(self.checked_text(number, w) for w in words if w)
            return
        if line.startswith("|"):
            spans = [Span(self.checked_text(number, line[2:] if line.startswith("| ") else line[1:]))]
            if self.open is not None and self.open.style == "literal":
                self.open.lines.append(spans)
            else:
                self.add(topic, Paragraph("literal", [spans], number))
            return
        if line.startswith("! "):
            self.add(topic, Paragraph("heading", [self.spans(number, line[2:])], number))
            self.open = None
            return
        if line.startswith("- "):
            self.add(topic, Paragraph("bullet", [self.spans(number, line[2:])], number))
            return
        if self.open is not None and self.open.style in ("text", "bullet"):
            self.open.lines[0].extend(self.spans(number, " " + line.strip()))
            return
        self.add(topic, Paragraph("text", [self.spans(number, line.strip())], number))

    def add(self, topic, paragraph):
        topic.paragraphs.append(paragraph)
        self.open = paragraph

    def start_topic(self, number, rest):
        parts = rest.split(None, 2)
        if len(parts) < 3:
            self.fail(number, "a topic line reads '== name number Title'")
        name, map_number, title = parts
        if not CONTEXT_NAME.match(name):
            self.fail(number, f"context name '{name}' may hold only letters, digits, '_' and '.'")
        if not map_number.isdigit() or int(map_number) >= 2 ** 31:
            self.fail(number, f"context number '{map_number}' is not a number from 0 to 2147483647")
        self.topics.append(Topic(name, int(map_number), self.checked_text(number, title), number))
        self.open = None

    def spans(self, number, text):
        result = []
        position = 0
        for match in JUMP.finditer(text):
            if match.start() > position:
                result.append(Span(self.checked_text(number, text[position:match.start()])))
            target = match.group(1).strip()
            if not target:
                self.fail(number, "a jump needs a topic name: [[name]] or [[name|text]]")
            shown = match.group(2)
            result.append(Span(self.checked_text(number, shown) if shown is not None else None, target))
            position = match.end()
        rest = text[position:]
        if "[[" in rest or "]]" in rest:
            self.fail(number, "unbalanced jump brackets")
        if rest:
            result.append(Span(self.checked_text(number, rest)))
        return result

    def checked_text(self, number, text):
        try:
            encoded = text.encode(ENCODING)
        except UnicodeEncodeError as error:
            self.fail(number, f"character {text[error.start]!r} has no place in the ANSI code page")
        if any(byte < 32 for byte in encoded):
            self.fail(number, "control characters are not allowed")
        return text

    def finish(self):
        if self.title is None:
            raise SourceError(self.path, 1, "the source needs a 'title:' line before the first topic")
        if not self.topics:
            raise SourceError(self.path, 1, "the source holds no topic")
        self.check_topics()
        return HelpSource(self.title, self.topics)

    def check_topics(self):
        by_name = {}
        by_number = {}
        for topic in self.topics:
            folded = topic.name.lower()
            if folded in by_name:
                self.fail(topic.line, f"context name '{topic.name}' is already used on line {by_name[folded].line}")
            if topic.number in by_number:
                self.fail(topic.line, f"context number {topic.number} is already used on line {by_number[topic.number].line}")
            by_name[folded] = topic
            by_number[topic.number] = topic
            topic.paragraphs.insert(0, Paragraph("title", [[Span(topic.title)]], topic.line))
        for topic in self.topics:
            for paragraph in topic.paragraphs:
                for spans in paragraph.lines:
                    for span in spans:
                        if span.target is None:
                            continue
                        target = by_name.get(span.target.lower())
                        if target is None:
                            self.fail(paragraph.line, f"jump to unknown topic '{span.target}'")
                        span.target = target.name
                        if span.text is None:
                            span.text = target.title
