#pragma once

// The setters that plans are made of.

#include "core/tuning/adapter/driver_properties.h"
#include "core/tuning/game/latency_profiles.h"
#include "core/tuning/game/multimedia.h"
#include "core/tuning/game/processes.h"
#include "core/tuning/game/qos.h"
#include "core/tuning/game/timer.h"
#include "core/tuning/tcp_global/dynamic_ports.h"
#include "core/tuning/tcp_global/optional_settings.h"
#include "core/tuning/tcp_global/switches.h"
#include "core/tuning/tcpip_registry/acknowledgement.h"
#include "core/tuning/tcpip_registry/nagle.h"
#include "core/tuning/tcpip_registry/name_resolution.h"
#include "core/tuning/tcpip_registry/parameters.h"
#include "core/tuning/tcpip_registry/protocol.h"
#include "core/tuning/tcpip_registry/services.h"
#include "core/tuning/tcpip_registry/winsock.h"
