/*
 * Refuses a text's values before any font is looked up, and turns colours into "#rrggbb" text and
 * back. The checks stop at the first value out of range, so a caller sees one reason at a time.
 * TextClip runs them ahead of its layout, whose scrolls divide by the speed and need it in range.
 */
#include "engine/text/textcheck.h"

#include <QRegularExpression>

Outcome CheckTextDesign(const TextDesign& design, QSize board, bool movie) {
    if (design.message.trimmed().isEmpty()) {
        return Outcome::Failure(QStringLiteral("the message is empty"));
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (design.message.size() > kTextCharactersMax) {
        return Outcome::Failure(QStringLiteral("the message has %1 characters, more than %2")
                                    .arg(design.message.size())
                                    .arg(kTextCharactersMax));
    }
    const bool scroll = design.motion != TextMotion::Still;
    if (scroll && !movie) {
        return Outcome::Failure(QStringLiteral("a scrolling text needs a movie format (.qmb, "
                                               ".qma or .qmd)"));
    }
    if (scroll && (design.speed < kTextSpeedMin || design.speed > kTextSpeedMax)) {
        return Outcome::Failure(QStringLiteral("the speed must be %1 to %2 board pixels per "
                                               "second (got %3)")
                                    .arg(kTextSpeedMin)
                                    .arg(kTextSpeedMax)
                                    .arg(design.speed));
    }
    // Checked for a still text too, though just a scroll multiplies its frames by it.
    if (design.repeat < 1 || design.repeat > kTextRepeatMax) {
        return Outcome::Failure(QStringLiteral("the repeat count must be 1 to %1 (got %2)")
                                    .arg(kTextRepeatMax)
                                    .arg(design.repeat));
    }
    // Written as a negation so that NaN is refused: NaN > 0 is false, while a plain "<= 0" test
    // would let it through.
    if (!(design.durationSeconds > 0) || design.durationSeconds > kTextClipSecondsMax) {
        return Outcome::Failure(QStringLiteral("the duration must be above 0 and at most %1 "
                                               "seconds (got %2)")
                                    .arg(kTextClipSecondsMax)
                                    .arg(design.durationSeconds));
    }
    if (design.outline < 0 || design.outline > kTextOutlineMax) {
        return Outcome::Failure(QStringLiteral("the outline must be 0 to %1 pixels (got %2)")
                                    .arg(kTextOutlineMax)
                                    .arg(design.outline));
    }
    // 0 passes, since it asks the layout for the largest size that fits.
    if (design.sizePx < 0) {
        return Outcome::Failure(
            QStringLiteral("the text size must be at least 1 pixel (got %1)").arg(design.sizePx));
    }
    if (design.sizePx > board.height()) {
        return Outcome::Failure(QStringLiteral("the text size %1 is larger than the board's "
                                               "height of %2 pixels")
                                    .arg(design.sizePx)
                                    .arg(board.height()));
    }
    return Outcome::Success();
}

std::optional<QRgb> ParseTextColour(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch()) {
        return std::nullopt;
    }
    // The pattern has made sure of hex digits, so toInt cannot fail: "#ff8000" gives 255, 128 and
    // 0.
    return qRgb(text.mid(1, 2).toInt(nullptr, 16), text.mid(3, 2).toInt(nullptr, 16),
                text.mid(5, 2).toInt(nullptr, 16));
}

// Each channel is padded to two digits, 5 becoming "05", so that ParseTextColour can read the
// result back; alpha is dropped.
QString TextColourName(QRgb colour) {
    return QStringLiteral("#%1%2%3")
        .arg(qRed(colour), 2, 16, QLatin1Char('0'))
        .arg(qGreen(colour), 2, 16, QLatin1Char('0'))
        .arg(qBlue(colour), 2, 16, QLatin1Char('0'));
}
