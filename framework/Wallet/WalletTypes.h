#pragma once
// The wallet's vocabulary: when it saves, what a transaction is, and the signal every change raises.
#include <cstdint>
#include <string>

#include "framework/Currencies/Amount.h"
#include "framework/Currencies/ICurrencyType.h"

namespace corvela {

/// When the wallet asks for a save.
enum class WalletSaveLogic : std::int32_t { DoNotSave = 0, SaveOnlyAfterSpent = 1, AlwaysSave = 2 };

enum class TransactionType : std::int32_t { Received = 0, Spend = 1 };

/// One change of an account. Read-only.
struct Transaction {
    /// The caller's note ("Backpack", "LevelReward" ...).
    std::string Info;
    TransactionType Type = TransactionType::Received;
    /// Positive when received, negative when spent.
    corvela::Amount Amount;
};

/// Signal: an account changed.
struct TransactionCompleted {
    /// The account's currency (a process-wide singleton).
    const ICurrencyType* Type = nullptr;
    /// The balance after the change.
    corvela::Amount Value;
    /// The total spent after the change.
    corvela::Amount TotalSpent;
    corvela::Transaction Transaction;
};

}  // namespace corvela
