#pragma once

#include <string>

// Text placed in HTML pages: every character escaped, links only to web and FTP
// addresses, so that nothing stored in a history can run or fetch anything.

// The text with & < > " ' escaped, fit for element content and quoted attributes.
std::string EscapeHtml(const std::string& text);

// The link target of an address that begins with http://, https://, ftp:// or www.
// (which becomes http://www.), escaped for an attribute; empty for any other address
// (javascript:, data:, file:...) and for one holding spaces or control characters.
std::string SafeLinkTarget(const std::string& address);

// A message as HTML: escaped, line breaks as <br>, and web addresses in it as links.
std::string HtmlWithLinks(const std::string& text);

// A relative path ("123 Alice.html", "chats/x.txt") as a URL: every byte but letters,
// digits, "-._~" and "/" percent-encoded; "\\" becomes "/".
std::string RelativeUrl(const std::string& path);
