/*
 * Brings text to composed form in three passes: split every character fully, sort the marks, then
 * join what can be joined. The passes work on scratch buffers kept per thread, and the result is
 * written back over the input. Tags move in step with their code points throughout.
 */
#include "engine/ui/text/Normalize.h"

#include <hb.h>

#include <algorithm>

#include "engine/ui/text/Utf8.h"

namespace pd {

namespace {

// HarfBuzz splits one step at a time, so this recurses until nothing splits: U+1EA5 gives U+00E2
// and U+0301, and U+00E2 gives U+0061 and U+0302. A zero second part means the character maps to a
// single other one.
void DecomposeInto(hb_unicode_funcs_t* uf, char32_t cp, uint16_t attr, std::vector<char32_t>& out,
                   std::vector<uint16_t>& outAttrs, int depth = 0) {
    hb_codepoint_t a = 0, b = 0;
    if (depth < 8 && hb_unicode_decompose(uf, cp, &a, &b)) {
        DecomposeInto(uf, a, attr, out, outAttrs, depth + 1);
        if (b) DecomposeInto(uf, b, attr, out, outAttrs, depth + 1);
        return;
    }
    out.push_back(cp);
    outAttrs.push_back(attr);
}

}  // namespace

void NormalizeNfc(std::vector<char32_t>& cps, std::vector<uint16_t>* attrs) {
    if (cps.empty()) return;
    // Plain ASCII is already normal: the common case costs one scan.
    bool ascii = std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c < 0x80; });
    if (ascii) return;

    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    thread_local std::vector<char32_t> d;
    thread_local std::vector<uint16_t> da;
    d.clear();
    da.clear();
    for (size_t i = 0; i < cps.size(); ++i) DecomposeInto(uf, cps[i], attrs ? (*attrs)[i] : 0, d, da);

    // Canonical order: a stable sort of each run of marks by combining class.
    auto ccc = [&](char32_t c) { return static_cast<int>(hb_unicode_combining_class(uf, c)); };
    for (size_t i = 1; i < d.size(); ++i) {
        int ci = ccc(d[i]);
        if (ci == 0) continue;
        size_t j = i;
        while (j > 0) {
            int cj = ccc(d[j - 1]);
            // Stopping at an equal class keeps the sort stable, and stopping at class 0 keeps
            // marks from crossing their base letter. So a, U+0302 (230), U+0323 (220) becomes a,
            // U+0323, U+0302, which composes to U+1EAD.
            if (cj <= ci || cj == 0) break;
            std::swap(d[j], d[j - 1]);
            std::swap(da[j], da[j - 1]);
            --j;
        }
    }

    // Canonical composition.
    cps.clear();
    std::vector<uint16_t> tmpAttrs;
    std::vector<uint16_t>& oa = attrs ? *attrs : tmpAttrs;
    oa.clear();
    // Position in cps of the last class 0 character; -1 until there is one, so leading marks are
    // copied as they are.
    long starter = -1;
    int lastClass = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        char32_t ch = d[i];
        int cls = ccc(ch);
        if (starter >= 0) {
            // A character can reach the starter only if the last one kept has a lower class, or if
            // it directly follows the starter.
            bool blocked = !(lastClass < cls || (lastClass == 0 && static_cast<size_t>(starter) + 1 == cps.size()));
            hb_codepoint_t ab = 0;
            const size_t at = static_cast<size_t>(starter);
            if (!blocked && oa[at] == da[i] && hb_unicode_compose(uf, cps[at], ch, &ab)) {
                cps[at] = ab;
                // lastClass stays as it was, because a mark absorbed into the starter blocks
                // nothing after it.
                continue;
            }
        }
        if (cls == 0) starter = static_cast<long>(cps.size());
        lastClass = cls;
        cps.push_back(ch);
        oa.push_back(da[i]);
    }
}

std::string NormalizeNfcUtf8(std::string_view utf8) {
    std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    NormalizeNfc(cps);
    return EncodeUtf8(std::u32string_view(cps.data(), cps.size()));
}

}  // namespace pd
