#pragma once
// nlohmann::json conversions for glm vectors and quaternions, as content files write them:
// vectors as [x, y, z] (or {"x":..,"y":..,"z":..}); rotations as Euler degrees [x, y, z] (applied Z, X,
// Y, like Transform) or as a quaternion [x, y, z, w]. Writing produces arrays (rotations as Euler degrees).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace nlohmann {

template <glm::length_t L, class T, glm::qualifier Q>
struct adl_serializer<glm::vec<L, T, Q>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const glm::vec<L, T, Q>& v) {
        j = BasicJson::array();
        for (glm::length_t i = 0; i < L; ++i) j.push_back(v[i]);
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, glm::vec<L, T, Q>& v) {
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        if (j.is_array()) {
            if (j.size() != static_cast<size_t>(L)) {
                throw BasicJson::type_error::create(
                    302,
                    "expected an array of " + std::to_string(L) + " numbers, got " + std::to_string(j.size()),
                    &j);
            }
            for (glm::length_t i = 0; i < L; ++i) v[i] = j[static_cast<size_t>(i)].template get<T>();
            return;
        }
        if (j.is_object()) {
            for (glm::length_t i = 0; i < L; ++i) v[i] = j.value(names[i], T(0));
            return;
        }
        throw BasicJson::type_error::create(
            302,
            "expected an array of " + std::to_string(L) + " numbers, but is " + std::string(j.type_name()),
            &j);
    }
};

template <class T, glm::qualifier Q>
struct adl_serializer<glm::qua<T, Q>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const glm::qua<T, Q>& q) {
        const glm::vec3 e = engine::QuatToEulerDegrees(glm::quat(q));
        j = BasicJson::array({e.x, e.y, e.z});
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, glm::qua<T, Q>& q) {
        if (j.is_array() && j.size() == 3) {
            q = glm::qua<T, Q>(engine::EulerDegreesToQuat(j.template get<glm::vec3>()));
            return;
        }
        if (j.is_array() && j.size() == 4) {
            const auto v = j.template get<glm::vec<4, T, Q>>();
            q = glm::normalize(glm::qua<T, Q>(v.w, v.x, v.y, v.z));
            return;
        }
        throw BasicJson::type_error::create(
            302,
            "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], but is " +
                std::string(j.type_name()),
            &j);
    }
};

}  // namespace nlohmann
