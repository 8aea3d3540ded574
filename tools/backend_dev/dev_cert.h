#pragma once
// A self-signed certificate for the development backend and for tests, made on the spot: it
// names the given hosts and 127.0.0.1, and is its own certificate authority, so a client that
// trusts the certificate file itself verifies the server as usual.
#include <filesystem>
#include <string>
#include <vector>

bool MakeDevCertificate(const std::vector<std::string>& hostNames,
                        const std::filesystem::path& certFile,
                        const std::filesystem::path& keyFile, std::string* error);
