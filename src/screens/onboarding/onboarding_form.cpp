/*
 * Turns the raw text of the onboarding fields into choices, error messages and the values handed
 * to the store. Nothing is kept between calls except tables and patterns built on first use. The
 * error functions answer with a message or with nothing. details() converts without checking, so a
 * caller has to run the error functions first and go on only when they find nothing.
 */
#include "screens/onboarding/onboarding_form.h"
#include "utils/number_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "utils/app_formatters.h"

const QStringList& OnboardingForm::businessTypes() {
    static const QStringList types{
        QStringLiteral("Retail & Wholesale Store"),   QStringLiteral("Supermarket / Kirana"),
        QStringLiteral("Book Stall & Stationery"),    QStringLiteral("Electronics & Mobile"),
        QStringLiteral("Pharmacy & Medical"),         QStringLiteral("Garments & Textiles"),
        QStringLiteral("Hardware & Electricals"),     QStringLiteral("Restaurant / Bakery / Cafe"),
        QStringLiteral("Service & Consultancy"),      QStringLiteral("Manufacturer / Distributor"),
    };
    return types;
}

QStringList OnboardingForm::stateNames() {
    QStringList names;
    for (const auto& [code, name] : AppFormatters::gstStateCodes())
        if (!names.contains(name)) names.append(name);
    // QString's operator< compares UTF-16 code units: plain, case-sensitive order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QString> OnboardingForm::businessNameError(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Enter your business name");
    return std::nullopt;
}

std::optional<QString> OnboardingForm::emailError(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QString email = text.trimmed();
    if (email.isEmpty()) return QStringLiteral("Enter your email ID");
    if (!pattern.match(email).hasMatch()) return QStringLiteral("Enter a valid email ID");
    return std::nullopt;
}

std::optional<QString> OnboardingForm::stateForGstin(const QString& gstin) {
    const auto state = AppFormatters::stateFromGstin(gstin);
    // A name missing from the list counts as no state, since the form's combo box could not show
    // it.
    if (!state || !stateNames().contains(*state)) return std::nullopt;
    return state;
}

std::optional<QString> OnboardingForm::openingCashError(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const auto amount = NumberText::read(text);
    if (!amount) return QStringLiteral("Enter the opening cash in digits, e.g. 5000");
    if (*amount < 0) return QStringLiteral("Opening cash cannot be below 0");
    return std::nullopt;
}

// Gives a usable amount for whatever text comes in: "-5" becomes 0, "2e11" becomes
// 100,000,000,000, and "abc" matches neither pattern and stays 0.
double OnboardingForm::openingCash(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    static const QRegularExpression infinity(QStringLiteral(R"(^[+-]?Infinity$)"));
    const QString t = text.trimmed();
    double value = 0;
    if (infinity.match(t).hasMatch()) {
        value = t.startsWith(QLatin1Char('-')) ? -INFINITY : INFINITY;
    } else if (decimal.match(t).hasMatch()) {
        // Read in the C locale whatever the user's locale says about decimal points; a value
        // too large for a double comes back as infinity, one too small as 0.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        // Without the Unicode option \d matches ASCII digits only, so text that passed the pattern
        // loses nothing in toLatin1().
        value = strtod_l(t.toLatin1().constData(), nullptr, cLocale);
    }
    // NaN compares false with both bounds, so clamp would let it through.
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, maxOpeningCash);
}

OnboardingDetails OnboardingForm::details(const Texts& t) {
    OnboardingDetails d;
    d.address = t.address.trimmed();
    d.businessName = t.businessName.trimmed();
    d.businessType = t.businessType;
    d.email = t.email.trimmed();
    d.gstin = t.gstin.trimmed().toUpper();
    d.openingCash = openingCash(t.openingCash);
    d.ownerName = t.ownerName.trimmed();
    d.phone = t.phone.trimmed();
    d.state = t.state;
    d.tagline = t.tagline.trimmed();
    d.upiId = t.upiId.trimmed();
    return d;
}

// Only word starts change: "sri lakshmi" gives "Sri Lakshmi", and capitals further inside a word
// stay. QChar::toUpper() maps one code unit to one, which is what keeps the length.
QString OnboardingForm::capitalisedWords(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart) c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

QString OnboardingForm::capitalisedLetters(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = c.toUpper();
    return out;
}
