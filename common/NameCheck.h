#pragma once

#include <QString>

namespace ZUN::CLI::NameCheck {

// Why a plan or account name typed by the user cannot be stored, without a line end; empty when
// it can. A name holding a control character is refused by both programs with the same text
// before anything is sent: it would break the lists and could drive the terminal of whoever lists
// the plans later.
QString refusal(const QString& name);

} // namespace ZUN::CLI::NameCheck
