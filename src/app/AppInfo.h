// The application's own information keys and the addresses of its maker, in one place.
#pragma once

#include <QString>
#include <QVariant>

namespace AppInfo {

/// The value of an information key: "VKSVersionAsNumber" (a number), "CFBundleShortVersionString"
/// and "NSHumanReadableCopyright" (texts); invalid for any other key.
QVariant value(const QString &key);

/// The property list that names the current official release.
QString updateAddress();
/// The product's documentation web site, the maker's web page and mail address.
QString corvantaWebSite();
QString tarvekWebSite();
QString tarvekEmail();

} // namespace AppInfo
