// A handful of postal-code units in the geodata's entry layout, made for
// the tests: [place names, state, district, inhabitants, area, label
// point, rings, size]. Inhabitants follow the carrier rule: D10178 carries
// Berlin, D10115 carries nothing; Austrian and Swiss units carry none.
const ring = ["AAAACAAACAAA"];
const unit = (name, pop, area) => [name, 0, 0, pop, area, [10, 10], ring, 4];

export const RAW_FIXTURE = {
  W: 80000,
  H: 102767,
  bl: ["Berlin"],
  lk: ["Berlin"],
  plz: {
    D10115: unit("Berlin Mitte", 0, 0),
    D10178: unit("Berlin Mitte", 3520, 891.7),
    D01067: unit("Dresden", 500, 20.5),
    D04103: unit("Leipzig", 800, 30),
    D80331: unit("München", 2000, 50),
    A1010: unit("Wien", 0, 2.9),
    A1020: unit("Wien", 0, 19.2),
    C1010: unit("Lausanne", 0, 3),
    C4103: unit("Bottmingen", 0, 3),
    C8001: unit("Zürich", 0, 1.9),
    C9490: unit("Vaduz", 0, 17.3),
  },
};
