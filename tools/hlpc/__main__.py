"""hlpc: compiles Brimvel's plain-text help source into a WinHelp 3.1 help file and,
with --html, the same help as one HTML page for systems without a WinHelp viewer.

    python3 tools/hlpc SOURCE -o OUTPUT.hlp [--html OUTPUT.html]

Exit status 0 when the help file was written, 1 when the source has an error
(one line on stderr naming the source line), 2 for a wrong command line.
"""

import argparse
import os
import sys

from btree import TreeTooLarge
from contexthash import context_hash
from container import build_help_file
from helpsource import SourceError, parse_file
from htmlpage import build_html_page
from systemfiles import context_file, context_map_file, font_file, keyword_files, system_file, title_file
from topicfile import LayoutError, build_topic_file


class CompileError(Exception):
    pass


def compile_help(source):
    hashes = {}
    for topic in source.topics:
        value = context_hash(topic.name)
        if value in hashes:
            raise CompileError(f"context names '{hashes[value]}' and '{topic.name}' share a hash: rename one")
        hashes[value] = topic.name
    topic_file = build_topic_file(source.topics)
    offsets = topic_file.offsets
    keyword_tree, keyword_data, keyword_map = keyword_files(source.topics, offsets)
    return build_help_file({
        "|SYSTEM": system_file(source.title, offsets[0]),
        "|TOPIC": topic_file.data,
        "|FONT": font_file(),
        "|CONTEXT": context_file(source.topics, offsets),
        "|CTXOMAP": context_map_file(source.topics, offsets),
        "|TTLBTREE": title_file(source.topics, offsets),
        "|KWBTREE": keyword_tree,
        "|KWDATA": keyword_data,
        "|KWMAP": keyword_map,
    })


def write_replacing(path, data):
    """Written beside the target and renamed, so a failed run never leaves half a file."""
    partial = path + ".partial"
    try:
        with open(partial, "wb") as stream:
            stream.write(data)
        os.replace(partial, path)
    except OSError as error:
        print(f"hlpc: cannot write {path}: {error.strerror}", file=sys.stderr)
        return False
    return True


def main(arguments):
    parser = argparse.ArgumentParser(prog="hlpc", description="Compile a plain-text help source into a WinHelp 3.1 file.")
    parser.add_argument("source")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--html", help="also write the help as one HTML page")
    options = parser.parse_args(arguments)
    try:
        source = parse_file(options.source)
        data = compile_help(source)
    except (SourceError, CompileError, LayoutError, TreeTooLarge, ValueError) as error:
        print(f"hlpc: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"hlpc: cannot read {options.source}: {error.strerror}", file=sys.stderr)
        return 1
    if not write_replacing(options.output, data):
        return 1
    if options.html and not write_replacing(options.html, build_html_page(source).encode("utf-8")):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
