#pragma once
// Building a SQLite database file so that a kill at any moment leaves either no file or a whole
// one: the file is built under a temporary name beside its place and moved there, by a rename that
// never replaces a file, only when it is complete. What an interrupted build left beside the place
// is removed by the next build.
#include "db/Database.h"

#include <functional>

namespace tavo::core::dbfile {

// Called after each step of a build ("copy", "fill", "place"); a failure it returns stops the
// build like a failed step. Tests use it to interrupt a build, or to see the files as a kill at
// that moment would leave them.
using StepHook = std::function<Status(const QString &step)>;

// Builds the database at `path`, which must not exist: a copy of `copyOf` when given, otherwise a
// new empty database; `fill` writes into it. A failure before the rename leaves nothing behind.
Status build(const QString &path, const QString &copyOf, const std::function<Status(db::Database &)> &fill,
             const StepHook &hook = {});

// A byte copy of a file that is not in use into a new owner-only file; an existing target is
// never overwritten.
Status copyOwnerOnly(const QString &from, const QString &to);

// Removes what interrupted builds of `path` left beside it.
void removeLeftovers(const QString &path);
// Removes a database file of ours together with its journals.
void removeWithJournals(const QString &path);

} // namespace tavo::core::dbfile
