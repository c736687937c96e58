// The km scale: a round distance whose bar is about 100 px long at the
// latitude of the view's centre (the plane is Mercator: ground metres per
// map unit shrink with cos φ).
import { PLANE } from "../../geo/codec.js";

const METRES_PER_UNIT_AT_EQUATOR = 6371000 / PLANE.mk;

export function scaleFor(unitsPerPx, latDeg, targetPx = 100) {
  const mPerPx = unitsPerPx * METRES_PER_UNIT_AT_EQUATOR * Math.cos((latDeg * Math.PI) / 180);
  const want = targetPx * mPerPx;
  const pow = Math.pow(10, Math.floor(Math.log10(want)));
  let nice = pow;
  for (const f of [1, 2, 5, 10]) if (f * pow <= want) nice = f * pow;
  const text = nice >= 1000 ? `${nice / 1000} km` : `${nice} m`;
  return { text, px: nice / mPerPx };
}
