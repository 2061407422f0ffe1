// dialog_template.cpp - reading DLGTEMPLATE and DLGTEMPLATEEX. Every read is bounds-checked
// against the resource's bytes; items start on DWORD boundaries from the template's start.

#include "resource/dialog_template.h"
#include "kernel/codepage.h"
#include "resource/resource_store.h"

namespace qx::resource {
namespace {

constexpr uint32_t ds_setfont = 0x0040;

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool u8(uint8_t &out) {
        if (!have(1))
            return false;
        out = bytes_[at_++];
        return true;
    }
    bool u16(uint16_t &out) {
        if (!have(2))
            return false;
        out = read_u16(bytes_, at_);
        at_ += 2;
        return true;
    }
    bool s16(int16_t &out) {
        uint16_t value = 0;
        if (!u16(value))
            return false;
        out = static_cast<int16_t>(value);
        return true;
    }
    bool u32(uint32_t &out) {
        if (!have(4))
            return false;
        out = read_u32(bytes_, at_);
        at_ += 4;
        return true;
    }
    bool name(NameOrOrdinal &out) {
        auto value = read_name_or_ordinal(bytes_, at_);
        if (!value)
            return false;
        out = std::move(*value);
        return true;
    }
    bool text(TemplateText &out) {
        NameOrOrdinal value;
        if (!name(value) || value.is_ordinal)
            return false;
        out = make_text(std::move(value.name));
        return true;
    }
    bool align4() {
        const size_t aligned = (at_ + 3) & ~size_t{3};
        if (aligned > bytes_.size())
            return false;
        at_ = aligned;
        return true;
    }
    bool bytes(size_t count, std::vector<uint8_t> &out) {
        if (!have(count))
            return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }

    static TemplateText make_text(std::u16string utf16) {
        TemplateText out;
        out.utf8 = utf16_to_utf8(utf16);
        out.cp950 = kernel::utf8_to_cp950(out.utf8);
        out.utf16 = std::move(utf16);
        return out;
    }

  private:
    bool have(size_t count) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= count; }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

bool read_item(Reader &in, bool extended, DialogItemTemplate &item) {
    if (!in.align4())
        return false;
    if (extended) {
        if (!in.u32(item.help_id) || !in.u32(item.exstyle) || !in.u32(item.style))
            return false;
    } else if (!in.u32(item.style) || !in.u32(item.exstyle)) {
        return false;
    }
    if (!in.s16(item.x) || !in.s16(item.y) || !in.s16(item.cx) || !in.s16(item.cy))
        return false;
    if (extended) {
        if (!in.u32(item.id))
            return false;
    } else {
        uint16_t id = 0;
        if (!in.u16(id))
            return false;
        item.id = id;
    }
    NameOrOrdinal text;
    if (!in.name(item.window_class) || !in.name(text))
        return false;
    if (text.is_ordinal)
        item.text_ordinal = text.ordinal;
    else
        item.text = Reader::make_text(std::move(text.name));
    uint16_t extra = 0;
    return in.u16(extra) && in.bytes(extra, item.creation_data);
}

} // namespace

std::optional<DialogTemplate> dialog_template_parse(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    DialogTemplate dialog;
    dialog.extended = bytes.size() >= 4 && read_u16(bytes, 0) == 1 && read_u16(bytes, 2) == 0xFFFF;
    uint16_t count = 0;
    if (dialog.extended) {
        uint32_t signature = 0;
        if (!in.u32(signature) || !in.u32(dialog.help_id) || !in.u32(dialog.exstyle) ||
            !in.u32(dialog.style))
            return std::nullopt;
    } else if (!in.u32(dialog.style) || !in.u32(dialog.exstyle)) {
        return std::nullopt;
    }
    if (!in.u16(count) || !in.s16(dialog.x) || !in.s16(dialog.y) || !in.s16(dialog.cx) ||
        !in.s16(dialog.cy))
        return std::nullopt;
    if (!in.name(dialog.menu) || !in.name(dialog.window_class) || !in.text(dialog.caption))
        return std::nullopt;
    if ((dialog.style & ds_setfont) != 0) {
        dialog.has_font = true;
        if (!in.u16(dialog.point_size))
            return std::nullopt;
        if (dialog.extended) {
            uint8_t italic = 0;
            if (!in.u16(dialog.weight) || !in.u8(italic) || !in.u8(dialog.charset))
                return std::nullopt;
            dialog.italic = italic != 0;
        }
        if (!in.text(dialog.face))
            return std::nullopt;
    }
    dialog.items.reserve(std::min<size_t>(count, bytes.size() / 24));
    for (uint16_t i = 0; i < count; ++i) {
        DialogItemTemplate item;
        if (!read_item(in, dialog.extended, item))
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

std::optional<DialogTemplate> dialog_template_find(HMODULE module, LPCSTR name) {
    if (name == nullptr)
        return std::nullopt;
    const auto data =
        resource_find(module, resource_ordinal(type_dialog), resource_name_from_api(name));
    if (!data)
        return std::nullopt;
    return dialog_template_parse(*data);
}

std::string dialog_item_class_name(const DialogItemTemplate &item) {
    if (!item.window_class.is_ordinal)
        return kernel::utf8_to_cp950(utf16_to_utf8(item.window_class.name));
    switch (item.window_class.ordinal) {
    case 0x80:
        return "Button";
    case 0x81:
        return "Edit";
    case 0x82:
        return "Static";
    case 0x83:
        return "ListBox";
    case 0x84:
        return "ScrollBar";
    case 0x85:
        return "ComboBox";
    default:
        return {};
    }
}

} // namespace qx::resource
