/*
 * Turns the ads option into a fill mode and masks secrets for log lines.
 */
#include "platform/Options.h"

namespace pd::platform {

// Unrecognised or empty text means Fill.
AdFill ParseAdFill(const std::string& text) {
    if (text == "nofill") return AdFill::NoFill;
    if (text == "fail") return AdFill::Fail;
    return AdFill::Fill;
}

std::string MaskSecret(const std::string& secret) {
    if (secret.empty()) return "(none)";
    // A secret this short would otherwise be shown whole.
    if (secret.size() <= 4) return "****";
    return "****" + secret.substr(secret.size() - 4);
}

}  // namespace pd::platform
