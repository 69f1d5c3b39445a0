"""The help compiler on sources made here: errors it reports, and what it writes.

    test_hlpc.py HLPC
"""

import os
import subprocess
import sys
import tempfile
import unittest
from html.parser import HTMLParser

from helpfile_reader import read_help_file

HLPC = None


def compile_source(text, folder, output_name="out.hlp", html_name=None):
    source = os.path.join(folder, "help.txt")
    with open(source, "w", encoding="utf-8") as stream:
        stream.write(text)
    output = os.path.join(folder, output_name)
    command = [sys.executable, "-B", HLPC, source, "-o", output]
    if html_name:
        command += ["--html", os.path.join(folder, html_name)]
    result = subprocess.run(command, capture_output=True, text=True)
    return result, source, output


class PageReader(HTMLParser):
    """The sections of the help page: id, text as a reader sees it, and links; the links
    of its navigation apart, as they are no part of the topic's text. And the page's style."""

    BLOCKS = {"h1", "h2", "p", "li", "pre"}

    def __init__(self):
        super().__init__()
        self.sections = []
        self.link = None
        self.in_nav = False
        self.in_style = False
        self.style = ""

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "section":
            self.sections.append({"id": attributes["id"], "text": "", "links": [], "nav": []})
        elif tag == "nav":
            self.in_nav = True
        elif tag == "style":
            self.in_style = True
        elif tag == "li":
            self.sections[-1]["text"] += "\u2022\t"
        elif tag == "a":
            self.link = [attributes["href"], ""]

    def handle_endtag(self, tag):
        if tag in self.BLOCKS:
            self.sections[-1]["text"] += "\n"
        elif tag == "nav":
            self.in_nav = False
        elif tag == "style":
            self.in_style = False
        elif tag == "a":
            self.sections[-1]["nav" if self.in_nav else "links"].append((self.link[1], self.link[0]))
            self.link = None

    def handle_data(self, data):
        if self.in_style:
            self.style += data
        elif self.sections and data.strip("\n") and not self.in_nav:
            self.sections[-1]["text"] += data
        if self.link is not None:
            self.link[1] += data


def read_page(path):
    reader = PageReader()
    with open(path, encoding="utf-8") as stream:
        reader.feed(stream.read())
    return reader


def style_rules(style):
    """The page's style as {selector: {property: value}}."""
    rules = {}
    for rule in style.split("}"):
        if "{" not in rule:
            continue
        selector, body = rule.split("{", 1)
        properties = (item.split(":", 1) for item in body.split(";") if ":" in item)
        rules[selector.strip()] = {name.strip(): value.strip() for name, value in properties}
    return rules


class SourceErrorsTest(unittest.TestCase):
    # (what is wrong, source, line named, words of the message)
    CASES = [
        ("text before any topic", "title: T\nstray words\n== a 1 A\n", 2, "before the first topic"),
        ("no title line", "== a 1 A\ntext\n", 1, "title:"),
        ("topic line too short", "title: T\n== a 1\n", 2, "== name number Title"),
        ("bad context name", "title: T\n== bad-name 1 A\n", 2, "letters, digits"),
        ("context number not a number", "title: T\n== a x1 A\n", 2, "not a number"),
        ("same name in other case", "title: T\n== Intro 1 A\n== intro 2 B\n", 3, "already used on line 2"),
        ("same context number", "title: T\n== a 7 A\n== b 7 B\n", 3, "already used on line 2"),
        ("jump to a missing topic", "title: T\n== a 1 A\nsee [[nowhere]]\n", 3, "unknown topic 'nowhere'"),
        ("jump split over lines", "title: T\n== a 1 A\nsee [[a|the\ntopic]]\n", 3, "unbalanced"),
        ("empty jump", "title: T\n== a 1 A\nsee [[|x]]\n", 3, "needs a topic name"),
        ("character outside ANSI", "title: T\n== a 1 A\nan arrow \u2192 here\n", 3, "ANSI code page"),
        ("keywords after text", "title: T\n== a 1 A\ntext\nkeywords: k\n", 4, "right under the topic line"),
    ]

    def test_each_error_names_its_line_and_writes_nothing(self):
        for what, text, line, words in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                result, source, output = compile_source(text, folder)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"{source}:{line}:", result.stderr)
                self.assertIn(words, result.stderr)
                self.assertEqual(os.listdir(folder), ["help.txt"])

    def test_a_failed_compile_keeps_the_previous_help_file(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "out.hlp")
            with open(output, "wb") as stream:
                stream.write(b"previous")
            result, _, _ = compile_source("title: T\n== a 1 A\n[[missing]]\n", folder)
            self.assertEqual(result.returncode, 1)
            with open(output, "rb") as stream:
                self.assertEqual(stream.read(), b"previous")

    def test_a_paragraph_longer_than_a_topic_block_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            result, _, _ = compile_source("title: T\n== a 1 A\n" + "word " * 800 + "\n", folder)
            self.assertEqual(result.returncode, 1)
            self.assertIn("longer than a topic block", result.stderr)


class CompiledFileTest(unittest.TestCase):
    """A source of several topics, one of them spanning many topic blocks, read back."""

    LONG_PARAGRAPHS = 40

    @classmethod
    def setUpClass(cls):
        filler = "This sentence is here to fill the topic until it spans several topic blocks. " * 4
        lines = ["title: Test Help",
                 "== first 10 First topic",
                 "keywords: first",
                 "Go to [[long]] or to [[last|the end]].",
                 "- a bullet that jumps [[First]] back",
                 "| fixed line one",
                 "| fixed line two",
                 "== long 20 A long topic",
                 "! Heading"]
        for number in range(cls.LONG_PARAGRAPHS):
            lines += ["", f"Paragraph {number}. {filler}"]
        lines += ["Back to [[first]].", "== last 30 Last topic", "keywords: last; end", "The end."]
        cls.folder = tempfile.TemporaryDirectory()
        result, _, output = compile_source("\n".join(lines) + "\n", cls.folder.name, html_name="page.html")
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        cls.help = read_help_file(output)
        page = read_page(os.path.join(cls.folder.name, "page.html"))
        cls.page = page.sections
        cls.style = style_rules(page.style)
        cls.by_title = {topic.title: topic for topic in cls.help.topics}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def target(self, jump):
        return self.help.topic_at(self.help.contexts[jump.hash]).title

    def test_text_reads_back_as_written(self):
        first = self.by_title["First topic"]
        self.assertEqual(first.text, "First topic\n"
                                     "Go to A long topic or to the end.\n"
                                     "\u2022\ta bullet that jumps First topic back\n"
                                     "fixed line one\nfixed line two\n")
        long = self.by_title["A long topic"]
        self.assertIn(f"Paragraph {self.LONG_PARAGRAPHS - 1}. This sentence", long.text)
        self.assertTrue(long.text.endswith("Back to First topic.\n"))

    def test_jumps_lead_forward_and_back_across_blocks(self):
        first = self.by_title["First topic"]
        self.assertEqual([(j.text, self.target(j)) for j in first.jumps],
                         [("A long topic", "A long topic"), ("the end", "Last topic"), ("First topic", "First topic")])
        self.assertEqual([self.target(j) for j in self.by_title["A long topic"].jumps], ["First topic"])

    def test_topics_after_a_long_one_keep_their_numbers(self):
        offsets = [topic.offset for topic in self.help.topics]
        self.assertGreater(offsets[2] - offsets[1], 2 * 0x8000, "the long topic spans blocks")
        self.assertEqual({number: self.help.topic_at(offset).title for number, offset in self.help.context_map.items()},
                         {10: "First topic", 20: "A long topic", 30: "Last topic"})
        self.assertEqual(self.help.keywords, {"end": [offsets[2]], "first": [offsets[0]], "last": [offsets[2]]})

    def test_page_holds_every_topic_in_order_with_the_same_text(self):
        self.assertEqual([section["id"] for section in self.page], ["first", "long", "last"])
        for section, topic in zip(self.page, self.help.topics):
            with self.subTest(section["id"]):
                self.assertEqual(section["text"], topic.text)

    def test_page_jumps_are_the_help_file_jumps_within_the_page(self):
        self.assertEqual(self.page[0]["links"], [("A long topic", "#long"), ("the end", "#last"), ("First topic", "#first")])
        self.assertEqual(self.page[1]["links"], [("First topic", "#first")])
        self.assertEqual(self.page[2]["links"], [])

    def test_every_topic_but_the_first_leads_to_it_as_contents(self):
        self.assertEqual([section["nav"] for section in self.page],
                         [[], [("Contents", "#first")], [("Contents", "#first")]])

    def test_long_lines_wrap_fixed_width_ones_too(self):
        self.assertEqual(self.style["pre"].get("white-space"), "pre-wrap")
        self.assertEqual(self.style["body"].get("overflow-wrap"), "break-word")


class PageErrorsTest(unittest.TestCase):
    def test_a_source_error_writes_no_page(self):
        with tempfile.TemporaryDirectory() as folder:
            result, _, _ = compile_source("title: T\n== a 1 A\n[[missing]]\n", folder, html_name="page.html")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(os.listdir(folder), ["help.txt"])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    HLPC = sys.argv.pop(1)
    unittest.main(verbosity=2)
