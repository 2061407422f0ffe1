// guide_pages.h - the help pages of the pack's page file (PageFile of [GUIDE]): a header "QXHP",
// version 1, the page count and each page's offset; a page is its name and title, then lines of
// a kind byte (1 heading, 2 paragraph, 3 key and text) and their strings, ended by kind 0.
#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

enum class LineKind : BYTE { end = 0, head = 1, text = 2, key = 3 };

struct PageLine {
    LineKind kind;
    LPCSTR first;  // the heading, the paragraph, or the key
    LPCSTR second; // what the key does; empty for the other kinds
};

struct GuidePage {
    LPCSTR name;  // what a help command names: "drill", "lookup" ...
    LPCSTR title; // its tab's label, Big5
    std::vector<PageLine> lines;
};

struct GuidePages {
    std::vector<char> bytes; // the file, the strings of the pages point into it
    std::vector<GuidePage> pages;
    std::list<std::string> added; // lines added to the file's pages (the course's), pointed into
};

// Reads and checks the page file: everything inside the file, 1 to 32 pages, names of ASCII
// letters and digits, every string ended and of whole Big5 characters. FALSE when the file
// cannot be read or breaks a rule (pages is then empty).
BOOL LoadGuidePages(LPCSTR path, GuidePages *pages);

// The index of the page with that name; -1 for none.
int FindGuidePage(const GuidePages &pages, const std::string &name);
