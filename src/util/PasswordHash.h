#pragma once
// Password storage: Argon2id hashes in libsodium's self-describing text form
// ("$argon2id$v=19$m=65536,t=2,p=1$..."), which carries its own salt and cost.
#include <QString>

namespace passwordhash {

// A new hash of the password (a fresh random salt each time); empty only if hashing failed
// (not enough memory).
QString hash(const QString &password);

// Whether `password` matches a hash made by hash(); false for anything that is not such a hash.
bool verify(const QString &storedHash, const QString &password);

// Whether a stored value is a hash (rather than a value of the older scrambled form).
bool isHash(const QString &stored);

} // namespace passwordhash
