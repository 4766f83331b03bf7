/*
 * Keeps one label's parsed, shaped and laid-out text and redoes only the stages whose input
 * changed. Populate parses into runs_, EnsureShaped shapes that, and LayoutText places the glyphs.
 * The preferred-size methods measure the text last given to Populate, so it must run first.
 */
#include "engine/ui/text/TextGenerator.h"

namespace pd {

void TextGenerator::EnsureShaped(const Font& font) {
    // Version 0 means nothing has been shaped yet, so the first call always shapes, even for empty
    // text.
    if (shaped_.fontId == font.id() && shaped_.text == runs_.text && shapeVersion_ != 0) return;
    ShapeText(font, runs_.text.data(), runs_.text.size(), shaped_);
    ++shapeCount_;
    ++shapeVersion_;
}

bool TextGenerator::Populate(std::string_view text, bool richText, const TextLayoutSettings& s) {
    bool changed = false;
    bool relayout = !valid_ || !s.SameAs(settings_);
    if (!valid_ || richText != rich_ || text != source_) {
        source_.assign(text);
        rich_ = richText;
        ParseRichText(source_, rich_, runs_);
        ++parseCount_;
        changed = true;
        // A change of colour alone leaves the plain text equal: going from <color=red>Hi</color>
        // to <color=blue>Hi</color> parses again and raises version_, but keeps the layout.
        if (!(s.font && shaped_.fontId == s.font->id() && shaped_.text == runs_.text)) relayout = true;
    }
    if (relayout) {
        settings_ = s;
        if (s.font) {
            EnsureShaped(*s.font);
            LayoutText(shaped_, s, layout_);
        } else {
            layout_.Clear();
        }
        ++layoutCount_;
        changed = true;
    }
    valid_ = true;
    if (changed) ++version_;
    return changed;
}

Color TextGenerator::GlyphColor(const LaidGlyph& g, Color label) const {
    if (g.charIndex >= runs_.colorOf.size()) return label;
    uint16_t ci = runs_.colorOf[g.charIndex];
    if (ci == 0 || ci >= runs_.colors.size()) return label;
    Color c = runs_.colors[ci];
    // Alphas multiply, so a fading label fades its tagged text too: 0.5 in both gives 0.25.
    c.a *= label.a;
    return c;
}

float TextGenerator::PreferredWidth(const Font& font, int fontSize) {
    EnsureShaped(font);
    uint64_t key = (shapeVersion_ << 20) ^ static_cast<uint64_t>(fontSize) ^ (static_cast<uint64_t>(font.id()) << 44);
    if (key != prefWidthKey_) {
        prefWidth_ = MeasureUnwrappedWidth(shaped_, font, fontSize);
        prefWidthKey_ = key;
    }
    return prefWidth_;
}

float TextGenerator::PreferredHeight(const TextLayoutSettings& settings, float width) {
    if (!settings.font) return 0;
    EnsureShaped(*settings.font);
    TextLayoutSettings s = settings;
    // Lifts the limits that would hide the natural height: a huge box, overflow allowed and no
    // fitting of the font size. Changes to those fields alone therefore never cause a new
    // measurement.
    s.width = width;
    s.height = 1e9f;
    s.bestFit = false;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    if (prefHeightKey_ != shapeVersion_ || !s.SameAs(prefHeightSettings_)) {
        // Lays out into scratch_, so the label's current layout_ is left alone.
        LayoutText(shaped_, s, scratch_);
        prefHeight_ = scratch_.textHeight;
        prefHeightKey_ = shapeVersion_;
        prefHeightSettings_ = s;
    }
    return prefHeight_;
}

}  // namespace pd
