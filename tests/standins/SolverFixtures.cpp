#include "SolverFixtures.h"

// A 10 by 10 grid with a block that has one cell cut out, a disk of rigid material and a crack.
// The hole is listed before the block it cuts. MaxTime is given through the entity maxtime, so a
// reader that does not expand entities would not see the 0.004.
QString mpm2DInput(const QString &mpmOrder, const QString &crackOrder)
{
    // The text must begin right after the opening parenthesis, because an XML declaration is
    // allowed only at the very start of a document.
    return QStringLiteral(R"(<?xml version='1.0' encoding='UTF-8' ?>
<!DOCTYPE ZVQFEAInput SYSTEM '/nowhere/NairnMPM.dtd'
[
  <!ENTITY maxtime "0.004">
]>
<ZVQFEAInput version='3'>

  <Header>
    <Description>
Title: Falling block
User Name: Tester
A block with a hole, and a disk
    </Description>
    <Analysis>10</Analysis>
  </Header>

  <MPMHeader>
    <MPMMethod>2</MPMMethod>
    <GIMP type='uGIMP'/>
    <MatlPtsPerElement>4</MatlPtsPerElement>
    <TimeStep>1e-05</TimeStep>
    <MaxTime>&maxtime;</MaxTime>
    <ArchiveRoot>results/data.</ArchiveRoot>
    <ArchiveTime>0.001</ArchiveTime>
    <MPMArchiveOrder>%1</MPMArchiveOrder>
    <CrackArchiveOrder>%2</CrackArchiveOrder>
  </MPMHeader>

  <Mesh output='file'>
    <Grid xmin='0' xmax='10' ymin='0' ymax='10' thickness='1'>
      <Horiz nx='10'/>
      <Vert ny='10'/>
    </Grid>
  </Mesh>

  <MaterialPoints>
    <Hole>
      <Rect xmin='1' xmax='2' ymin='1' ymax='2'/>
    </Hole>
    <Body mat='1' vx='100' vy='0' thick='1'>
      <Rect xmin='0' xmax='4' ymin='0' ymax='4'/>
    </Body>
    <Body mat='2' vx='0' vy='0' thick='1'>
      <Oval xmin='6' xmax='8' ymin='6' ymax='8'/>
    </Body>
  </MaterialPoints>

  <CrackList>
    <pt x='5' y='5' tip='-1'/>
    <Line xmin='5' ymin='5' xmax='8' ymax='5' resolution='3'/>
  </CrackList>

  <Material Type='1' Name='Polymer'>
    <rho>1.2</rho>
    <E>2300</E>
    <nu>0.33</nu>
    <alpha>60</alpha>
    <color red='0.2' green='0.4' blue='0.6' alpha='1'/>
  </Material>

  <Material Type='11' Name='Wall'>
    <SetDirection>1</SetDirection>
  </Material>

  <GridBCs>
    <BCLine x1='0' y1='0' x2='10' y2='0'>
      <DisBC dir='2' style='1' vel='0'/>
    </BCLine>
  </GridBCs>

  <ParticleBCs>
    <LdRect xmin='3' xmax='4' ymin='3' ymax='4'>
      <LoadBC dir='1' style='1' load='5'/>
    </LdRect>
  </ParticleBCs>

  <Gravity>
    <BodyXForce>0.000000</BodyXForce>
    <BodyYForce>-9806.65</BodyYForce>
    <BodyZForce>0.0</BodyZForce>
  </Gravity>

</ZVQFEAInput>
)")
        .arg(mpmOrder, crackOrder);
}

// A box and a ball on a 4 by 4 by 4 grid in consistent units, with no gravity or boundary
// conditions, so both keep their starting velocity. The input asks for a unique archive root, two
// archive groups and two global quantities, and has no crack.
QString mpm3DInput()
{
    return QStringLiteral(R"(<?xml version='1.0' encoding='UTF-8' ?>
<!DOCTYPE ZVQFEAInput SYSTEM '/nowhere/NairnMPM.dtd'>
<ZVQFEAInput version='3'>

  <Header>
    <Description>
Title: Box and ball
User Name: Tester
    </Description>
    <Analysis>12</Analysis>
    <ConsistentUnits length='mm' mass='g' time='s'/>
  </Header>

  <MPMHeader>
    <MPMMethod>2</MPMMethod>
    <MatlPtsPerElement>8</MatlPtsPerElement>
    <Timing max='2' step='0.01'/>
    <ArchiveRoot unique='1'>out/run.</ArchiveRoot>
    <ArchiveGroup time='0.5'/>
    <ArchiveGroup time='0.25' start='1'/>
    <MPMArchiveOrder>iYY</MPMArchiveOrder>
    <CrackArchiveOrder>iY</CrackArchiveOrder>
    <GlobalArchive type='Kinetic Energy'/>
    <GlobalArchive type='sxx' material='1'/>
  </MPMHeader>

  <Mesh output='file'>
    <Grid xmin='0' xmax='4' ymin='0' ymax='4' zmin='0' zmax='4'>
      <Horiz nx='4'/>
      <Vert ny='4'/>
      <Depth nz='4'/>
    </Grid>
  </Mesh>

  <MaterialPoints>
    <Body mat='1' vx='0' vy='0' vz='-1'>
      <Box xmin='0' xmax='2' ymin='0' ymax='2' zmin='0' zmax='2'/>
    </Body>
    <Body mat='1' vx='1' vy='0' vz='0'>
      <Sphere xmin='2' xmax='4' ymin='2' ymax='4' zmin='2' zmax='4'/>
    </Body>
  </MaterialPoints>

  <Material Type='9' Name='Metal'>
    <rho>7.8</rho>
    <E>200000</E>
    <nu>0.3</nu>
    <yield>300</yield>
  </Material>

</ZVQFEAInput>
)");
}

// One box of material points moving along x, with grid, times and box taken from the run. The size
// and the cells must hold three values each and the box six, or place markers are left over in the
// input.
QString mpm3DBoxInput(const Mpm3DBoxRun &run)
{
    const QString text = QStringLiteral(R"(<?xml version='1.0' encoding='UTF-8' ?>
<!DOCTYPE ZVQFEAInput SYSTEM '/nowhere/NairnMPM.dtd'>
<ZVQFEAInput version='3'>
  <Header>
    <Description>
Title: One box
User Name: Tester
    </Description>
    <Analysis>12</Analysis>
    <ConsistentUnits length='mm' mass='g' time='s'/>
  </Header>
  <MPMHeader>
    <MPMMethod>2</MPMMethod>
    <MatlPtsPerElement>%1</MatlPtsPerElement>
    <Timing max='%2' step='0.01'/>
    <ArchiveRoot unique='1'>out/run.</ArchiveRoot>
    <ArchiveGroup time='%3'/>
    <MPMArchiveOrder>iYY</MPMArchiveOrder>
    <CrackArchiveOrder>iY</CrackArchiveOrder>
  </MPMHeader>
  <Mesh output='file'>
    <Grid xmin='0' xmax='%4' ymin='0' ymax='%5' zmin='0' zmax='%6'>
      <Horiz nx='%7'/>
      <Vert ny='%8'/>
      <Depth nz='%9'/>
    </Grid>
  </Mesh>
  <MaterialPoints>
    <Body mat='1' vx='%10' vy='0' vz='0'>
      <Box xmin='%11' xmax='%14' ymin='%12' ymax='%15' zmin='%13' zmax='%16'/>
    </Body>
  </MaterialPoints>
  <Material Type='9' Name='Metal'>
    <rho>7.8</rho>
    <E>200000</E>
    <nu>0.3</nu>
    <yield>300</yield>
  </Material>
</ZVQFEAInput>
)");
    // Every arg() call fills the lowest marker still present, so the order of the calls below is
    // the numbering in the text: 1 to 3 here, 4 to 6 for the size, 7 to 9 for the cells, 10 for
    // the velocity and 11 to 16 for the box.
    QString input = text.arg(run.pointsPerElement).arg(run.maxTime).arg(run.archiveTime);
    for (double v : run.size)
        input = input.arg(v);
    for (int n : run.cells)
        input = input.arg(n);
    input = input.arg(run.vx);
    // Markers 11 to 13 are the lower bounds in x, y and z and 14 to 16 the upper ones, so the box
    // lists its three minima first and then its three maxima.
    for (double v : run.box)
        input = input.arg(v);
    return input;
}

// A plate 4 wide and 2 high, fixed along its left side and loaded at its upper right corner. The
// top path runs from k4 to k3, against the direction of the outline, so the mesher has to follow
// it backwards. The path references inside the area are also searched for as text by the test of
// areas that do not close; if their spelling changes, its replacement finds nothing and the area
// stays closed.
QString feaInput(int analysisType, int elementType, const QString &outputFlags)
{
    // Without flags the whole Output element is left out, not written empty, so the run uses its
    // default tables. The leading newline puts the element on a line of its own after Analysis.
    const QString output = outputFlags.isEmpty() ? QString() : QStringLiteral("\n    <Output>%1</Output>").arg(outputFlags);
    return QStringLiteral(R"(<?xml version='1.0' encoding='UTF-8' ?>
<!DOCTYPE ZVQFEAInput SYSTEM '/nowhere/NairnFEA.dtd'>
<ZVQFEAInput version='3'>

  <Header>
    <Description>
Title: Plate
User Name: Tester
    </Description>
    <Analysis>%1</Analysis>%3
  </Header>

  <Mesh>
    <Keypoints>
      <pt x='0' y='0' id='k1'/>
      <pt x='4' y='0' id='k2'/>
      <pt x='4' y='2' id='k3'/>
      <pt x='0' y='2' id='k4'/>
    </Keypoints>
    <Path id='bottom' intervals='4'>
      <keypt id='k1'/>
      <keypt id='k2'/>
    </Path>
    <Path id='right' intervals='2'>
      <keypt id='k2'/>
      <keypt id='k3'/>
    </Path>
    <Path id='top' intervals='4'>
      <keypt id='k4'/>
      <keypt id='k3'/>
    </Path>
    <Path id='left' intervals='2'>
      <keypt id='k4'/>
      <keypt id='k1'/>
    </Path>
    <Area mat='1' thick='2' type='%2' flip='0'>
      <path id='bottom'/>
      <path id='right'/>
      <path id='top'/>
      <path id='left'/>
    </Area>
  </Mesh>

  <Material Type='1' Name='Steel'>
    <E>200000</E>
    <nu>0.3</nu>
    <alpha>12</alpha>
  </Material>

  <GridBCs>
    <BCLine path='left'>
      <DisBC dof='1' disp='0'/>
      <DisBC dof='2' disp='0'/>
    </BCLine>
    <BCPt keypt='k3'>
      <LoadBC dof='1' load='10'/>
    </BCPt>
  </GridBCs>

</ZVQFEAInput>
)")
        .arg(analysisType)
        .arg(elementType)
        .arg(output);
}
