/*
 * Reduces a text to the form in which a search compares it, by a single pass over plain ASCII or
 * by Unicode decomposition and case folding for anything else.
 */
#include "addons/search_text.h"

namespace kitvane {

QString search_form(const QString& text) {
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = chars[i].unicode() < 0x80;
    if (ascii) {
        // Most names and notes: only A to Z change, without a look at Unicode's tables.
        QString lowered(size, Qt::Uninitialized);
        // The string starts uninitialized, so the loop below has to write all `size` characters.
        QChar* out = lowered.data();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i].unicode();
            out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        }
        return lowered;
    }
    // Decomposition splits É (U+00C9) into E and the mark U+0301; the loop drops the mark and
    // folding turns E into e.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing)
            kept.push_back(c);
    }
    return kept.toCaseFolded();
}

}  // namespace kitvane
