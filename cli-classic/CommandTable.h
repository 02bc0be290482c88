#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <functional>

namespace Cli::_private {

// The command word in lower case -> the function that runs it with the words after it.
using Handlers = QMap<QByteArray, std::function<void(QStringList&)>>;

namespace Commands {
extern const QByteArray version;
extern const QByteArray version2;
extern const QByteArray send_log;
extern const QByteArray save_log;
extern const QByteArray export_configuration;
extern const QByteArray import_configuratiopn;
extern const QByteArray status;
extern const QByteArray list;
extern const QByteArray CheckNewVersion;
extern const QByteArray add_account;
extern const QByteArray option;
extern const QByteArray delete_plan;
extern const QByteArray plan;
extern const QByteArray change_plan_state;
extern const QByteArray get_plan_details;
} // namespace Commands

// The table of the product's mode: standalone, or managed.
Handlers get_handlers();
Handlers get_tav_handlers();
// The managed table and checknewversion.
Handlers get_standalon_handlers();
// What stays when the provider has disabled the command line.
Handlers get_limited_handlers();

} // namespace Cli::_private
