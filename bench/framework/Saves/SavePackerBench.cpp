// Save packing next to bare OpenSSL: Pack + Unpack of a typical save against AES-128-CBC encryption and
// decryption of the same BSON bytes with the same, already derived key. Key derivation is measured apart.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/WalletSave.h"
#include "framework/Saves/detail/Bson.h"
#include "framework/Saves/detail/EncryptionHelper.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"

namespace {

using namespace corvela;
using Bytes = std::vector<std::uint8_t>;

const Bytes KeyData(32, 0x5A);
const Bytes Salt(8, 0xA5);

nlohmann::ordered_json TypicalSave() {
    SaveModel model(
        SerializationHeader(),
        {std::make_shared<LevelSave>(37),
         std::make_shared<WalletSave>(WalletSave({{"coins", 1250.0, 340.0}, {"gems", 12.0, 3.0}})),
         std::make_shared<AdDisableSaveData>(false)});
    return SaveParser().ToJson(model);
}

void BM_SavePackerPackUnpack(benchmark::State& state) {
    const SavePacker packer(KeyData, Salt);
    const auto save = TypicalSave();
    for (auto _ : state) {
        auto raw = packer.Pack(save);
        auto back = packer.Unpack(raw);
        benchmark::DoNotOptimize(back);
    }
    state.counters["file_bytes"] = static_cast<double>(packer.Pack(save).size());
}
BENCHMARK(BM_SavePackerPackUnpack);

void BM_SavePackerPack(benchmark::State& state) {
    const SavePacker packer(KeyData, Salt);
    const auto save = TypicalSave();
    for (auto _ : state) benchmark::DoNotOptimize(packer.Pack(save));
}
BENCHMARK(BM_SavePackerPack);

void BM_SavePackerUnpack(benchmark::State& state) {
    const SavePacker packer(KeyData, Salt);
    const auto raw = packer.Pack(TypicalSave());
    for (auto _ : state) benchmark::DoNotOptimize(packer.Unpack(raw));
}
BENCHMARK(BM_SavePackerUnpack);

// The floor: encrypt (random IV first) and decrypt the save's BSON bytes with plain EVP calls.
void BM_BareEvpEncryptDecrypt(benchmark::State& state) {
    const Bytes key = EncryptionHelper::GenerateKey(KeyData, Salt, 16);
    const Bytes bson = detail::ToBson(TypicalSave());
    const EVP_CIPHER* cipher = EVP_aes_128_cbc();
    for (auto _ : state) {
        Bytes file(16 + bson.size() + 16);
        RAND_bytes(file.data(), 16);
        EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
        int n = 0, last = 0;
        EVP_EncryptInit_ex(enc, cipher, nullptr, key.data(), file.data());
        EVP_EncryptUpdate(enc, file.data() + 16, &n, bson.data(), static_cast<int>(bson.size()));
        EVP_EncryptFinal_ex(enc, file.data() + 16 + n, &last);
        EVP_CIPHER_CTX_free(enc);
        file.resize(16 + static_cast<size_t>(n) + static_cast<size_t>(last));

        Bytes plain(file.size());
        EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(dec, cipher, nullptr, key.data(), file.data());
        EVP_DecryptUpdate(dec, plain.data(), &n, file.data() + 16, static_cast<int>(file.size() - 16));
        if (EVP_DecryptFinal_ex(dec, plain.data() + n, &last) != 1) throw std::runtime_error("bad padding");
        EVP_CIPHER_CTX_free(dec);
        plain.resize(static_cast<size_t>(n) + static_cast<size_t>(last));
        benchmark::DoNotOptimize(plain);
    }
    state.counters["bson_bytes"] = static_cast<double>(bson.size());
}
BENCHMARK(BM_BareEvpEncryptDecrypt);

// The save-specific part of the gap: the BSON codec over the tree, written and read (tree built and freed).
void BM_BsonWrite(benchmark::State& state) {
    const auto save = TypicalSave();
    for (auto _ : state) benchmark::DoNotOptimize(detail::ToBson(save));
}
BENCHMARK(BM_BsonWrite);

void BM_BsonRead(benchmark::State& state) {
    const Bytes bson = detail::ToBson(TypicalSave());
    for (auto _ : state) benchmark::DoNotOptimize(detail::FromBson(bson));
}
BENCHMARK(BM_BsonRead);

// Once per packer: the 1000-iteration key derivation left out of the comparison above.
void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionHelper::GenerateKey(KeyData, Salt, 16));
}
BENCHMARK(BM_KeyDerivation);

}  // namespace
