"""brimvel.hlp read back: its file system, settings, topics, context numbers and jumps.

    test_help_file.py HLPC SOURCE [HELP_FILE]

Checks HELP_FILE (the file that ships beside brimvel.exe) against the help source;
without HELP_FILE it compiles SOURCE with HLPC into a scratch folder first.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

from helpfile_reader import context_hash, read_help_file

EXPECTED_FILES = {"|SYSTEM", "|TOPIC", "|FONT", "|CONTEXT", "|CTXOMAP", "|TTLBTREE", "|KWBTREE", "|KWDATA", "|KWMAP"}
CONTENTS_NUMBER = 10
TOPIC_LINE = re.compile(r"^==\s+(\S+)\s+(\d+)\s+(.+?)\s*$")


def source_topics(path):
    """(context name, context number, title) of every topic, straight from the source lines."""
    with open(path, encoding="utf-8") as stream:
        return [match.groups() for match in map(TOPIC_LINE.match, stream) if match]


class HelpFileTest(unittest.TestCase):
    help_file = None
    source = None

    @classmethod
    def setUpClass(cls):
        cls.help = read_help_file(cls.help_file)
        cls.topics_in_source = [(name, int(number), title) for name, number, title in source_topics(cls.source)]

    def test_header_and_directory_hold_every_internal_file(self):
        self.assertEqual(self.help.size, os.path.getsize(self.help_file))
        self.assertEqual(set(self.help.files), EXPECTED_FILES)
        names = [name.encode("ascii") for name in self.help.files]  # in directory order
        self.assertEqual(names, sorted(names), "viewers search the directory by name")
        spans = sorted((f.offset, f.offset + f.reserved) for f in self.help.files.values())
        for (_, end), (start, _) in zip(spans, spans[1:]):
            self.assertLessEqual(end, start, "internal files overlap")

    def test_system_names_the_title_and_the_contents_topic(self):
        self.assertEqual(self.help.minor, 21, "a Windows 3.1 help file")
        self.assertEqual(self.help.title, "Brimvel Help")
        contents = struct.unpack("<I", self.help.system_records[3][0])[0]
        self.assertEqual(contents, self.help.context_map[CONTENTS_NUMBER])
        window = self.help.system_records[6][0]
        self.assertEqual(len(window), 90)
        self.assertEqual(window[12:21].split(b"\0")[0], b"main")
        self.assertEqual(window[21:72].split(b"\0")[0], b"Brimvel Help", "the viewer's window caption")

    def test_every_context_number_and_name_leads_to_the_topic_with_its_title(self):
        self.assertIn(CONTENTS_NUMBER, [number for _, number, _ in self.topics_in_source])
        self.assertEqual(len(self.help.topics), len(self.topics_in_source))
        self.assertEqual(len(self.help.context_map), len(self.topics_in_source))
        for name, number, title in self.topics_in_source:
            with self.subTest(topic=name):
                self.assertIn(number, self.help.context_map)
                topic = self.help.topic_at(self.help.context_map[number])
                self.assertIsNotNone(topic, f"context number {number} points between topics")
                self.assertEqual(topic.title, title)
                self.assertEqual(self.help.contexts.get(context_hash(name)), topic.offset)
                self.assertTrue(topic.text.startswith(title + "\n"), "the topic shows its title first")

    def test_every_jump_leads_to_an_existing_topic(self):
        jumps = 0
        for topic in self.help.topics:
            for jump in topic.jumps:
                jumps += 1
                with self.subTest(topic=topic.title, jump=jump.text):
                    self.assertTrue(jump.text.strip(), "a jump shows text to click")
                    self.assertIn(jump.hash, self.help.contexts)
                    self.assertIsNotNone(self.help.topic_at(self.help.contexts[jump.hash]))
        self.assertGreater(jumps, 0)

    def test_contents_jumps_to_every_other_topic(self):
        contents = self.help.topic_at(self.help.context_map[CONTENTS_NUMBER])
        reached = {self.help.topic_at(self.help.contexts[jump.hash]).title for jump in contents.jumps}
        others = {title for _, number, title in self.topics_in_source if number != CONTENTS_NUMBER}
        self.assertEqual(reached, others)

    def test_title_tree_and_keyword_index_point_at_topics(self):
        self.assertEqual(self.help.titles, {topic.offset: topic.title for topic in self.help.topics})
        self.assertTrue(self.help.keywords)
        for keyword, offsets in self.help.keywords.items():
            for offset in offsets:
                self.assertIsNotNone(self.help.topic_at(offset), f"keyword '{keyword}'")

    def test_fonts_are_windows_31_descriptors(self):
        self.assertTrue(self.help.fonts)
        for face, half_points, _ in self.help.fonts:
            self.assertTrue(face)
            self.assertGreaterEqual(half_points, 16)


def main(arguments):
    if len(arguments) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    hlpc, source = arguments[:2]
    with tempfile.TemporaryDirectory() as scratch:
        help_file = arguments[2] if len(arguments) == 3 else os.path.join(scratch, "brimvel.hlp")
        if len(arguments) == 2:
            subprocess.run([sys.executable, "-B", hlpc, source, "-o", help_file], check=True)
        HelpFileTest.help_file = help_file
        HelpFileTest.source = source
        result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
