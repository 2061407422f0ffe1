// dialog_template.h - a binary dialog template (DLGTEMPLATE or DLGTEMPLATEEX with its items)
// read into a value the dialog manager builds windows from.
#pragma once

#include "resource/resource_text.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx::resource {

// Text of a template: as stored (UTF-16), for the host (UTF-8) and for the A API (Big5).
struct TemplateText {
    std::u16string utf16;
    std::string utf8;
    std::string cp950;
};

struct DialogItemTemplate {
    uint32_t style = 0;
    uint32_t exstyle = 0;
    uint32_t help_id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
    uint32_t id = 0;                      // 16 bits in a DLGTEMPLATE
    NameOrOrdinal window_class;           // 0x0080 button ... 0x0085 combo box, or a name
    std::optional<uint16_t> text_ordinal; // a resource id as text (an icon control's icon)
    TemplateText text;                    // otherwise the text
    std::vector<uint8_t> creation_data;
};

struct DialogTemplate {
    bool extended = false; // DLGTEMPLATEEX
    uint32_t style = 0;
    uint32_t exstyle = 0;
    uint32_t help_id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
    NameOrOrdinal menu;                   // empty name: none
    NameOrOrdinal window_class;           // empty name: the dialog class
    TemplateText caption;
    bool has_font = false; // DS_SETFONT
    uint16_t point_size = 0;
    uint16_t weight = 0;
    bool italic = false;
    uint8_t charset = 0;
    TemplateText face;
    std::vector<DialogItemTemplate> items;
};

// Reads a template; nothing when any field lies outside the bytes or the item count runs past
// them.
std::optional<DialogTemplate> dialog_template_parse(std::span<const uint8_t> bytes);

// A module's dialog template by the name DialogBoxParamA takes (a Big5 name, "#id" or a
// MAKEINTRESOURCE id; null module: the program); nothing when it is missing or malformed.
std::optional<DialogTemplate> dialog_template_find(HMODULE module, LPCSTR name);

// The class name a control is created with, in Big5: "Button", "Edit", "Static", "ListBox",
// "ScrollBar", "ComboBox" for the predefined atoms, the stored name otherwise; empty for an
// unknown atom.
std::string dialog_item_class_name(const DialogItemTemplate &item);

} // namespace qx::resource
