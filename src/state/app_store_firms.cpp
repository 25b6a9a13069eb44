#include "state/app_store.h"
#include "state/built_in_records.h"
#include "state/firm_slugs.h"
#include "utils/id_source.h"

RecordPtr<FirmProfile> AppStore::activeFirm() const {
    if (const auto firm = data_.firms.find(data_.settings.activeFirmId)) return firm;
    if (!data_.firms.empty()) return data_.firms[0];
    static const auto fallback = std::make_shared<const FirmProfile>(BuiltInRecords::fallbackActiveFirm());
    return fallback;
}

QString AppStore::firmId() const { return activeFirm()->id; }

RecordPtr<StaffMember> AppStore::activeStaff() const {
    if (const auto member = data_.staff.find(data_.settings.activeStaffId)) return member;
    if (!data_.staff.empty()) return data_.staff[0];
    static const auto fallback = std::make_shared<const StaffMember>(BuiltInRecords::owner());
    return fallback;
}

void AppStore::switchFirm(const QString& id) {
    data_.settings.activeFirmId = id;
    commit();
}

void AppStore::saveFirm(const FirmProfile& given) {
    // An existing firm keeps the slug it has: its storefront link is already out there.
    if (data_.firms.indexOf(given.id) >= 0) {
        data_.firms.replaceOrAppend(given);
        commit();
        return;
    }
    // A new firm gets a storefront slug of its own; two firms on one slug would stop every push.
    FirmProfile firm = given;
    firm.onlineStoreSlug = FirmSlugs::ownSlug(firm, data_.firms, *sync_,
                                              FirmSlugs::isSharedDefault(firm.onlineStoreSlug) ? QString() : firm.onlineStoreSlug);
    data_.firms.append(std::make_shared<const FirmProfile>(firm));
    // A new firm gets its own godown and becomes the active one.
    Godown godown;
    godown.id = IdSource::millis(QStringLiteral("gd_"));
    godown.firmId = firm.id;
    godown.name = QStringLiteral("Main Godown");
    godown.isDefault = true;
    data_.godowns.append(std::make_shared<const Godown>(godown));
    data_.settings.activeFirmId = firm.id;
    commit();
}

void AppStore::switchStaff(const QString& id) {
    data_.settings.activeStaffId = id;
    commit();
}

void AppStore::saveStaff(const StaffMember& member) {
    data_.staff.replaceOrAppend(member);
    commit();
}

void AppStore::updateSettings(const AppSettings& settings) {
    data_.settings = settings;
    commit();
}

void AppStore::toggleThemeMode() {
    AppSettings settings = data_.settings;
    settings.themeMode = settings.themeMode == QStringLiteral("light") ? QStringLiteral("dark") : QStringLiteral("light");
    updateSettings(settings);
}

void AppStore::setNavIndex(int index) {
    navIndex_ = index;
    notify();
}
