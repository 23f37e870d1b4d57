#pragma once

#include <QtGlobal>

// The three keys every catalogue carries in the context "BRANDING"; their
// translations are the brand's links. Listed here so that the translation
// tools keep them; start-up looks them up by these texts.
static const char* const kBrandingKeys[] = {
    QT_TRANSLATE_NOOP("BRANDING", "$ADMINISTRATION_URL"),
    QT_TRANSLATE_NOOP("BRANDING", "$MANUALS_URL"),
    QT_TRANSLATE_NOOP("BRANDING", "$SUPPORT_URL"),
};
