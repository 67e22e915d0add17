// The solar terms: the instants when the Sun's apparent ecliptic longitude reaches a multiple of
// 15 degrees, found by Newton steps on VSOP87 positions and shown in Beijing time (UTC+8).
#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/nutation.h>
#include <libnova/solar.h>
#include <lunargen/lunargen.h>

#include <cmath>

namespace vemo::lunargen {

namespace {

constexpr double kBeijingOffsetDays = 8.0 / 24.0;
constexpr double kTropicalYearDays = 365.2422;
constexpr double kAberrationDegrees = 20.4898 / 3600.0;

// Apparent geocentric longitude of the Sun at a dynamical-time Julian day, in degrees 0..360.
double ApparentSolarLongitude(double jde) {
  ln_helio_posn sun{};
  ln_get_solar_geom_coords(jde, &sun);
  ln_nutation nutation{};
  ln_get_nutation(jde, &nutation);
  const double longitude = sun.L + nutation.longitude - kAberrationDegrees / sun.R;
  return std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0);
}

// The difference a - b folded into (-180, 180].
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

}  // namespace

TermMoment SolarTermMoment(int year, int index) {
  const double target = std::fmod(285.0 + 15.0 * index, 360.0);
  // Start near the term's usual day: the 6th and the 21st of its month.
  ln_date start{};
  start.years = year;
  start.months = index / 2 + 1;
  start.days = index % 2 == 0 ? 6 : 21;
  double jde = ln_get_julian_day(&start);
  for (int step = 0; step < 20; ++step) {
    const double correction = AngleDifference(target, ApparentSolarLongitude(jde)) * kTropicalYearDays / 360.0;
    jde += correction;
    if (std::fabs(correction) < 1e-8) break;
  }
  const double jdUniversal = jde - ln_get_dynamical_time_diff(jde) / 86400.0;
  ln_date local{};
  ln_get_date(jdUniversal + kBeijingOffsetDays, &local);
  return TermMoment{local.years, local.months, local.days, local.hours, local.minutes};
}

std::array<std::uint8_t, 12> SolarTermRow(int year) {
  std::array<std::uint8_t, 12> row{};
  for (int month = 1; month <= 12; ++month) {
    const TermMoment first = SolarTermMoment(year, 2 * (month - 1));
    const TermMoment second = SolarTermMoment(year, 2 * (month - 1) + 1);
    const int high = 15 - first.day;
    const int low = second.day - 15;
    row[month - 1] = static_cast<std::uint8_t>((high & 0xF) << 4 | (low & 0xF));
  }
  return row;
}

}  // namespace vemo::lunargen
