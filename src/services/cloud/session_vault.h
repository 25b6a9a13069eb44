#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Where the signed-in cloud session is kept between runs. It holds a refresh token, so it lives in
// the system keychain where one runs, else in a file only the user can read.
class SessionVault {
public:
    virtual ~SessionVault() = default;
    // Completes on the event loop with the kept text, or none.
    virtual void load(std::function<void(std::optional<std::string>)> done) = 0;
    virtual void save(const std::string& text) = 0;
    virtual void clear() = 0;
};

// A file of mode 0600, written atomically.
class FileSessionVault : public SessionVault {
public:
    explicit FileSessionVault(QString path);
    void load(std::function<void(std::optional<std::string>)> done) override;
    void save(const std::string& text) override;
    void clear() override;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// The system keychain, falling back to the file when no keychain answers.
class KeychainSessionVault : public SessionVault {
public:
    KeychainSessionVault(QString service, QString key, QString fallbackPath);
    void load(std::function<void(std::optional<std::string>)> done) override;
    void save(const std::string& text) override;
    void clear() override;

private:
    QString service_, key_;
    FileSessionVault file_;
    bool keychainWorks_ = true;
};

// The keychain of this system with the file "cloud-session" in the application data folder.
std::unique_ptr<SessionVault> makeStandardSessionVault();
