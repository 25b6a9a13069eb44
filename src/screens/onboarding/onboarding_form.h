#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "state/app_store.h"

// The rules of the onboarding form, apart from its widgets.
class OnboardingForm {
public:
    static inline const QString defaultBusinessType = QStringLiteral("Retail & Wholesale Store");
    static inline const QString defaultState = QStringLiteral("Andhra Pradesh");
    static inline const QString defaultTagline = QStringLiteral("GST Billing, Inventory & Accounting");
    static constexpr double maxOpeningCash = 100'000'000'000.0;

    // What the owner typed, as typed.
    struct Texts {
        QString businessName;
        QString tagline = defaultTagline;
        QString ownerName;
        QString email;
        QString phone;
        QString address;
        QString gstin;
        QString upiId;
        QString openingCash = QStringLiteral("0");
        QString businessType = defaultBusinessType;
        QString state = defaultState;
    };

    // What the name and GSTIN fields make of the text as it is typed; both keep its length, so the
    // cursor stays where it was.
    static QString capitalisedWords(const QString& text);    // the first letter of each word
    static QString capitalisedLetters(const QString& text);  // every letter

    static const QStringList& businessTypes();
    // The state names of the GST table without duplicates, in plain character-code order.
    static QStringList stateNames();

    // Messages shown under the field, or none when the text passes.
    static std::optional<QString> businessNameError(const QString& text);
    static std::optional<QString> emailError(const QString& text);
    // Empty is 0; text that does not read as a number, or a negative amount, is refused.
    static std::optional<QString> openingCashError(const QString& text);

    // The state a GSTIN being typed names, when the state list holds it; none leaves the choice.
    static std::optional<QString> stateForGstin(const QString& gstin);

    // The opening cash typed: text that is not a number (including the not-a-number word) gives
    // 0, a number is clamped to 0 .. 100,000,000,000 (infinity gives the upper bound).
    static double openingCash(const QString& text);

    // What the store's onboarding operation is given: every text trimmed, the GSTIN upper-cased.
    static OnboardingDetails details(const Texts& texts);
};
